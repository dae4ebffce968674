#pragma once

#include <QFile>
#include <QMutex>
#include <QString>
#include <QtGlobal>

// The diagnostics file: every Qt message, one line each, secrets masked, appended to
// <folder>/quillbay-teacher.log. Each start moves the earlier files one step along
// (.log → .log.1 → … → .log.<kept>); a file that grows past its limit is moved along too.
// Messages still reach the handler that was there before (the console, the journal), masked
// as in the file. While it exists, the program's own categories (qb.*) log at debug level.
struct DebugLogLimits {
    qint64 maxBytes = 1024 * 1024;
    int keptFiles = 3;
};

class DebugLog
{
public:
    using Limits = DebugLogLimits;

    explicit DebugLog(const QString &folder, Limits limits = {});
    ~DebugLog();
    DebugLog(const DebugLog &) = delete;
    DebugLog &operator=(const DebugLog &) = delete;

    QString filePath() const { return m_path; }

    // <app-data folder>/logs; needs the application's names set.
    static QString defaultFolder();

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message);
    void write(QtMsgType type, const QMessageLogContext &context, const QString &message);
    void rotate();
    void open();

    const QString m_path;
    const Limits m_limits;
    QMutex m_mutex;
    QFile m_file;
    QtMessageHandler m_previous = nullptr;
};

// One log line: time, level, category and the message on one line, secrets masked.
QString debugLogLine(const QString &time, QtMsgType type, const char *category, const QString &message);
