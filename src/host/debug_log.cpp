/*
 * Writes Qt's messages to a file and hands them on, masked, to the handler installed before. The
 * constructor moves old files along, opens a fresh one and then installs handle. From there a
 * message passes through redactSecrets to write, which formats it with debugLogLine and appends it
 * under the mutex. Since a plain function serves as handler, the global pointer tells it which
 * object to use.
 */
#include "debug_log.h"

#include "log_redaction.h"

#include <QDateTime>
#include <QDir>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <atomic>

namespace {

// Atomic because Qt calls the message handler on whichever thread logs.
std::atomic<DebugLog *> installed{nullptr};

// A message raised while a line is written (QFile complaining) must not come back in.
thread_local bool writing = false;

const char *levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    return "?";
}

QString numbered(const QString &path, int n)
{
    return n == 0 ? path : QStringLiteral("%1.%2").arg(path).arg(n);
}

} // namespace

QString debugLogLine(const QString &time, QtMsgType type, const char *category, const QString &message)
{
    QString flat = message;
    // The pair is replaced first; otherwise a Windows line end would leave its carriage return
    // behind in the line.
    flat.replace(QLatin1String("\r\n"), QLatin1String("\\n")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    const QString where = category && *category ? QString::fromUtf8(category) : QStringLiteral("default");
    // All four values go in with one call, so a percent sign and digit within the message are not
    // taken for a placeholder.
    return redactSecrets(QStringLiteral("%1 %2 %3: %4\n").arg(time, QLatin1String(levelName(type)), where, flat));
}

DebugLog::DebugLog(const QString &folder, Limits limits)
    : m_path(QDir(folder).filePath(QStringLiteral("quillbay-teacher.log")))
             , m_limits(limits)
{
    QDir().mkpath(folder);
    rotate();
    open();
    QLoggingCategory::setFilterRules(QStringLiteral("qb.*.debug=true"));
    // Stored before the handler goes in, because handle drops a message entirely when it finds no
    // object.
    installed.store(this);
    m_previous = qInstallMessageHandler(&DebugLog::handle);
}

DebugLog::~DebugLog()
{
    // The earlier handler returns first, so that new messages go to it instead of being dropped on
    // a null pointer.
    qInstallMessageHandler(m_previous);
    installed.store(nullptr);
    QLoggingCategory::setFilterRules(QString());
}

QString DebugLog::defaultFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)).filePath(QStringLiteral("logs"));
}

void DebugLog::handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    DebugLog *log = installed.load();
    if (!log)
        return;
    // Masked before anything else sees it: the console and the journal get no more than the file.
    const QString safe = redactSecrets(message);
    // The flag is per thread: a nested message skips the file, where it would wait on a mutex its
    // own thread holds, but still goes on to the previous handler.
    if (!writing) {
        writing = true;
        log->write(type, context, safe);
        writing = false;
    }
    if (log->m_previous)
        log->m_previous(type, context, safe);
}

void DebugLog::write(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QString time = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    const QByteArray line = debugLogLine(time, type, context.category, message).toUtf8();
    const QMutexLocker lock(&m_mutex);
    if (!m_file.isOpen())
        return;
    // An empty file is never rotated, so a single line above the limit is still written. With the
    // default 1048576 bytes, a file of 1048500 and a line of 100 make 1048600 and rotate first.
    if (m_file.size() > 0 && m_file.size() + line.size() > m_limits.maxBytes) {
        m_file.close();
        rotate();
        open();
    }
    m_file.write(line);
    // Flushed per line so that the last messages survive a crash, or the abort that follows a
    // fatal one.
    m_file.flush();
}

void DebugLog::rotate()
{
    if (!QFile::exists(m_path))
        return;
    // QFile::rename does not overwrite, so the oldest file goes first and the loop runs downwards
    // into the name just freed. With three kept: .3 is removed, .2 becomes .3, .1 becomes .2 and
    // the log becomes .1.
    QFile::remove(numbered(m_path, m_limits.keptFiles));
    for (int n = m_limits.keptFiles - 1; n >= 0; --n)
        QFile::rename(numbered(m_path, n), numbered(m_path, n + 1));
}

void DebugLog::open()
{
    m_file.setFileName(m_path);
    // The log is the user's own business: nobody else on the machine reads it.
    if (m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        m_file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
