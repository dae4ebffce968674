#pragma once

#include "api/live_test_models.h"
#include "app_export.h"
#include "core/data_entry.h"
#include "navigation/router.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// A past run's result as its screens show it: loading, failed or loaded, with every part
// always a value (empty until loaded), so that no view reads into a result that is not there.
class QB_APP_EXPORT ResultScreenModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DataEntry *entry READ entry WRITE setEntry NOTIFY entryChanged)
    Q_PROPERTY(Router *router MEMBER m_router NOTIFY routerChanged)
    Q_PROPERTY(DataEntry::Status status READ status NOTIFY changed)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool sessionExpired READ sessionExpired NOTIFY changed)
    Q_PROPERTY(LiveTestResult result READ result NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString audience READ audience NOTIFY changed)
    Q_PROPERTY(int questionCount READ questionCount NOTIFY changed)
    Q_PROPERTY(bool hasAwards READ hasAwards NOTIFY changed)
    // What the results show replays.
    Q_PROPERTY(FinishedInfo finished READ finished NOTIFY changed)

public:
    using QObject::QObject;

    DataEntry *entry() const { return m_entry; }
    void setEntry(DataEntry *entry);

    DataEntry::Status status() const { return m_entry ? m_entry->status() : DataEntry::Loading; }
    bool loaded() const { return status() == DataEntry::Data; }
    QString error() const { return m_entry ? m_entry->error() : QString(); }
    bool sessionExpired() const { return m_entry && m_entry->sessionExpired(); }
    LiveTestResult result() const { return m_result; }
    QString title() const { return m_result.session.title; }
    QString audience() const;
    int questionCount() const { return int(m_result.questions.size()); }
    bool hasAwards() const { return m_result.awards.hasFastest() || m_result.awards.hasStreak(); }
    FinishedInfo finished() const { return FinishedInfo::fromResult(m_result); }

    Q_INVOKABLE void reload();
    // Back to where the teacher came from, or to the past results when opened directly.
    Q_INVOKABLE void back();

Q_SIGNALS:
    void entryChanged();
    void routerChanged();
    void changed();

private:
    void refresh();

    QPointer<DataEntry> m_entry;
    LiveTestResult m_result;
    QPointer<Router> m_router;
};
