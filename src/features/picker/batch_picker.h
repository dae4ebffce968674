#pragma once

#include "app_export.h"
#include "batch_choice.h"
#include "core/data_entry.h"
#include "run_starts.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <QVariant>

// The batch picker's state for its view: the choices over the test's batch list, the auto
// settings and the start of the run. Lives as long as the view; after the start request it
// acts only if it still exists.
class QB_APP_EXPORT BatchPicker : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(RunStarts *starts READ starts WRITE setStarts NOTIFY inputsChanged)
    Q_PROPERTY(QString testId READ testId WRITE setTestId NOTIFY inputsChanged)
    // The card handed along by the home tile; anything else counts as none.
    Q_PROPERTY(QVariant routeCard READ routeCard WRITE setRouteCard NOTIFY inputsChanged)
    Q_PROPERTY(DataEntry *batchesEntry READ batchesEntry NOTIFY inputsChanged)

    Q_PROPERTY(bool hasCard READ hasCard NOTIFY changed)
    Q_PROPERTY(QVariant card READ cardValue NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(Choice audience READ audience NOTIFY changed)
    Q_PROPERTY(bool severalCourses READ severalCourses NOTIFY changed)
    Q_PROPERTY(QString courseText READ courseText NOTIFY changed)
    Q_PROPERTY(bool hasBatches READ hasBatches NOTIFY changed)
    Q_PROPERTY(QVariantList courses READ courseRows NOTIFY changed)
    Q_PROPERTY(QVariantList groups READ groupRows NOTIFY changed)
    Q_PROPERTY(bool ready READ ready NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(AutoSettings autoSettings READ autoSettings NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)

public:
    enum Choice { Unchosen, WholeCourse, Batches };
    Q_ENUM(Choice)

    explicit BatchPicker(QObject *parent = nullptr);

    RunStarts *starts() const { return m_starts; }
    void setStarts(RunStarts *starts);
    QString testId() const { return m_choice.testId(); }
    void setTestId(const QString &testId);
    QVariant routeCard() const { return m_routeCard; }
    void setRouteCard(const QVariant &card);
    DataEntry *batchesEntry() const { return m_batches; }

    const BatchChoice &choice() const { return m_choice; }
    bool hasCard() const { return m_choice.card().has_value(); }
    QVariant cardValue() const;
    QString title() const { return m_choice.title(); }
    Choice audience() const;
    bool severalCourses() const { return m_choice.severalCourses(); }
    QString courseText() const { return m_choice.courseText(); }
    bool hasBatches() const { return !m_choice.batches().isEmpty(); }
    QVariantList courseRows() const;
    QVariantList groupRows() const;
    bool ready() const { return m_choice.ready(); }
    QString summary() const { return m_choice.summary(); }
    AutoSettings autoSettings() const { return m_choice.effectiveAuto(); }
    bool busy() const { return m_busy; }
    QString errorMessage() const { return m_error; }

    Q_INVOKABLE void choose(Choice audience);
    Q_INVOKABLE void toggleBatch(const QString &batchId);
    Q_INVOKABLE void toggleGroup(const QString &key);
    Q_INVOKABLE void toggleCourse(const QString &courseId);
    // A change of the auto settings keeps the error message.
    Q_INVOKABLE void setAutoSettings(const AutoSettings &settings);
    // Starts the run and replaces this page by the run's; nothing unless ready and idle.
    Q_INVOKABLE void start();
    QCoro::Task<> run();

    void classBegin() override { m_complete = false; }
    // The inputs are read once all are set, so that a handed card is seen before any lookup.
    void componentComplete() override;

Q_SIGNALS:
    void inputsChanged();
    void changed();

private:
    void rewire();
    void readInputs();
    void changeChoice(const std::function<void()> &change);

    QPointer<RunStarts> m_starts;
    QVariant m_routeCard;
    QPointer<DataEntry> m_batches;
    QPointer<DataEntry> m_liveTests;
    BatchChoice m_choice;
    bool m_busy = false;
    QString m_error;
    bool m_complete = true;
};
