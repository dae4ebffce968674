#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// While it exists, keeps every Qt message as the program raised it; the messages still reach
// the handler that was there before. Make it after a debug log, which masks what it hands on,
// so that it sees them first. One at a time: the message handler is the process's.
class RawMessages
{
public:
    RawMessages()
    {
        s_kept.clear();
        s_previous = qInstallMessageHandler(&keep);
    }
    ~RawMessages() { qInstallMessageHandler(s_previous); }
    RawMessages(const RawMessages &) = delete;
    RawMessages &operator=(const RawMessages &) = delete;

    // Every message so far, one a line.
    static QString joined() { return s_kept.join(QLatin1Char('\n')); }

private:
    static void keep(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        s_kept << message;
        if (s_previous)
            s_previous(type, context, message);
    }

    inline static QStringList s_kept;
    inline static QtMessageHandler s_previous = nullptr;
};
