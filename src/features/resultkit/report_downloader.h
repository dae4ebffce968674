#pragma once

#include "app_export.h"
#include "report_archive.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <QUrl>

#include <functional>

// The report downloads of one view: fetch, save to the Downloads folder, then say so; one at
// a time, so that a teacher pressing again while a slow download runs does not start another.
// Made as a child of the view that asked, so that a view that has gone hears nothing; the
// file is written all the same.
class QB_APP_EXPORT ReportDownloader : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Where the report comes from, unless a source was given.
    Q_PROPERTY(ReportArchive *archive MEMBER m_archive NOTIFY archiveChanged)
    // A download runs: its button waits.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit ReportDownloader(QObject *parent = nullptr);
    ReportDownloader(ReportSource source, std::function<QString()> folder, QObject *parent = nullptr);

    bool busy() const { return m_busy; }

    // Never fails to the caller: the outcome arrives as `saved` or `failed`. Ignored while
    // another download runs.
    Q_INVOKABLE void download(const QString &sessionId, const QString &title);
    QCoro::Task<> run(QString sessionId, QString title);

Q_SIGNALS:
    // `path` is the full file path as the teacher reads it (the platform's separators).
    void saved(const QString &path, const QUrl &fileUrl);
    void failed(const QString &message);
    void finished();
    void archiveChanged();
    void busyChanged();

private:
    ReportSource source() const;
    void setBusy(bool busy);

    ReportSource m_source;
    QPointer<ReportArchive> m_archive;
    std::function<QString()> m_folder;
    bool m_busy = false;
};
