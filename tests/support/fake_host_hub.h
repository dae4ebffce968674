#pragma once

#include "live/live_test_host_hub.h"

#include <QObject>
#include <QStringList>

#include <exception>
#include <optional>

// A LiveTestHostHub that records what it is asked. Commands can be held open until the test
// releases them, and the next call can be made to fail with a given text. As the real hub, it
// takes commands only once joined, until the connection is lost.
class FakeHostHub final : public QObject, public LiveTestHostHub
{
    Q_OBJECT

public:
    HostEventChannel channel;
    QStringList calls;
    HostSnapshot snapshot;
    std::optional<QString> failNextWith;
    // The next call fails with this failure itself (a network failure, a timeout).
    std::exception_ptr failNextWithError;
    bool holdCommands = false;
    int disconnects = 0;
    bool joined = false;
    HubHealth healthFigures;

    void release() { Q_EMIT released(); }
    // The connection goes: reconnecting, or closed for good.
    void loseConnection(bool closed = false)
    {
        joined = false;
        channel.add(ConnectionEvent{.online = false, .closed = closed});
    }

    HostEventChannel &events() override { return channel; }
    QCoro::Task<HostSnapshot> host(QString sessionId) override;
    QCoro::Task<> send(QString sessionId, HostCommand command) override;
    QCoro::Task<> disconnect() override;
    HubHealth health() const override { return healthFigures; }

Q_SIGNALS:
    void released();

private:
    QCoro::Task<> command(QString call);
    void throwIfAsked();
};
