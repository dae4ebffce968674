#include "report_file.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <stdexcept>

namespace ReportFile {
namespace {

QString reduced(const QString &text)
{
    static const QRegularExpression dropped(QStringLiteral("[^A-Za-z0-9 _-]+"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return QString(text).remove(dropped).trimmed().replace(blanks, QStringLiteral("-"));
}

[[noreturn]] void fail(const QString &reason)
{
    throw std::runtime_error(reason.toStdString());
}

} // namespace

QString namePart(const QString &title, const QString &runId)
{
    QString name = reduced(title);
    if (name.isEmpty())
        name = reduced(runId);
    // An id made only of dropped characters must not give "live-test--…".
    return name.isEmpty() ? QStringLiteral("report") : name;
}

QString timeStamp(const QDateTime &localNow)
{
    return localNow.toString(Qt::ISODate).left(16).remove(u':');
}

QString path(const QString &folder, const QString &title, const QString &runId, const QDateTime &localNow)
{
    const QString file
        = QStringLiteral("live-test-") + namePart(title, runId) + u'-' + timeStamp(localNow) + QStringLiteral(".csv");
    return QDir(folder).filePath(file);
}

QString folder()
{
    for (const auto location : {QStandardPaths::DownloadLocation, QStandardPaths::DocumentsLocation}) {
        const QString found = QStandardPaths::writableLocation(location);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

void write(const QString &path, const QByteArray &bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        fail(QStringLiteral("The folder for the report could not be created: ") + QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(QStringLiteral("The report could not be saved: ") + file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        fail(QStringLiteral("The report could not be saved: ") + reason);
    }
    if (!file.commit())
        fail(QStringLiteral("The report could not be saved: ") + file.errorString());
}

} // namespace ReportFile
