#pragma once

#include "live/live_test_host_hub.h"

#include <QObject>
#include <QStringList>

#include <optional>

// A LiveTestHostHub that records what it is asked. Commands can be held open until the test
// releases them, and the next call can be made to fail with a given text.
class FakeHostHub final : public QObject, public LiveTestHostHub
{
    Q_OBJECT

public:
    HostEventChannel channel;
    QStringList calls;
    HostSnapshot snapshot;
    std::optional<QString> failNextWith;
    bool holdCommands = false;
    int disconnects = 0;

    void release() { Q_EMIT released(); }

    HostEventChannel &events() override { return channel; }
    QCoro::Task<HostSnapshot> host(QString sessionId) override;
    QCoro::Task<> showQuestion(QString sessionId, int index) override;
    QCoro::Task<> lock(QString sessionId) override { return command(QStringLiteral("Lock ") + sessionId); }
    QCoro::Task<> reveal(QString sessionId) override { return command(QStringLiteral("Reveal ") + sessionId); }
    QCoro::Task<> finish(QString sessionId) override { return command(QStringLiteral("Finish ") + sessionId); }
    QCoro::Task<> cancel(QString sessionId) override { return command(QStringLiteral("Cancel ") + sessionId); }
    QCoro::Task<> pauseAuto(QString sessionId) override { return command(QStringLiteral("PauseAuto ") + sessionId); }
    QCoro::Task<> resumeAuto(QString sessionId) override { return command(QStringLiteral("ResumeAuto ") + sessionId); }
    QCoro::Task<> disconnect() override;

Q_SIGNALS:
    void released();

private:
    QCoro::Task<> command(QString call);
    void throwIfAsked();
};
