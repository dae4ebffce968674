#include "report_downloader.h"

#include "app/providers.h"
#include "report_file.h"

#include <QDir>
#include <QPointer>
#include <QQmlEngine>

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
    QQmlEngine *engine = qmlEngine(this);
    Providers *providers = engine ? Providers::create(engine, nullptr) : nullptr;
    return providers ? providers->reportSourceProvider() : ReportSource();
}

void ReportDownloader::download(const QString &sessionId, const QString &title)
{
    run(sessionId, title);
}

QCoro::Task<> ReportDownloader::run(QString sessionId, QString title)
{
    const QPointer<ReportDownloader> alive(this);
    const ReportSource fetch = source();
    const std::function<QString()> folderOf = m_folder;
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
            Q_EMIT alive->saved(QDir::toNativeSeparators(path), QUrl::fromLocalFile(path));
            Q_EMIT alive->finished();
        }
    } catch (const std::exception &failure) {
        if (alive) {
            Q_EMIT alive->failed(QString::fromUtf8(failure.what()));
            Q_EMIT alive->finished();
        }
    }
}
