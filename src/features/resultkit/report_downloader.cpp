#include "report_downloader.h"

#include "core/failures.h"
#include "report_file.h"

#include <QDir>
#include <QPointer>

ReportDownloader::ReportDownloader(QObject *parent)
    : ReportDownloader({}, &ReportFile::folder, parent)
{
}

ReportDownloader::ReportDownloader(ReportSource source, std::function<QString()> folder, QObject *parent)
    : QObject(parent)
    , m_source(std::move(source))
    , m_folder(std::move(folder))
{
}

ReportSource ReportDownloader::source() const
{
    if (m_source)
        return m_source;
    const QPointer<ReportArchive> archive = m_archive;
    if (!archive)
        return {};
    return [archive](QString sessionId) -> QCoro::Task<QByteArray> {
        if (!archive)
            throw std::runtime_error("The report could not be downloaded.");
        co_return co_await archive->source()(std::move(sessionId));
    };
}

void ReportDownloader::download(const QString &sessionId, const QString &title)
{
    if (m_busy)
        return;
    run(sessionId, title);
}

void ReportDownloader::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

QCoro::Task<> ReportDownloader::run(QString sessionId, QString title)
{
    const QPointer<ReportDownloader> alive(this);
    const ReportSource fetch = source();
    const std::function<QString()> folderOf = m_folder;
    setBusy(true);
    try {
        if (!fetch)
            throw std::runtime_error("The report could not be downloaded.");
        const QByteArray bytes = co_await fetch(sessionId);
        const QString folder = folderOf();
        if (folder.isEmpty())
            throw std::runtime_error("No folder to save the report in.");
        const QString path = ReportFile::path(folder, title, sessionId, QDateTime::currentDateTime());
        ReportFile::write(path, bytes);
        if (alive) {
            alive->setBusy(false);
            Q_EMIT alive->saved(QDir::toNativeSeparators(path), QUrl::fromLocalFile(path));
            Q_EMIT alive->finished();
        }
    } catch (...) {
        if (alive) {
            alive->setBusy(false);
            Q_EMIT alive->failed(messageOf(std::current_exception()));
            Q_EMIT alive->finished();
        }
    }
}
