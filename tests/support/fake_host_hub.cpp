/*
 * Every command runs through command(), which records the call, waits for released() if commands
 * are held, and then raises a planned failure. A held call is therefore listed in calls before it
 * finishes.
 */
#include "fake_host_hub.h"

#include <QCoroSignal>

#include <stdexcept>

void FakeHostHub::throwIfAsked()
{
    // The exchange clears the failure before throwing, so it hits one call only.
    if (const std::exception_ptr error = std::exchange(failNextWithError, nullptr))
        std::rethrow_exception(error);
    if (const auto failure = std::exchange(failNextWith, std::nullopt))
        throw std::runtime_error(failure->toStdString());
}

QCoro::Task<HostSnapshot> FakeHostHub::host(QString sessionId)
{
    co_await command(QStringLiteral("Host ") + sessionId);
    // Reached only when command() did not throw.
    joined = true;
    co_return snapshot;
}

QCoro::Task<> FakeHostHub::send(QString sessionId, HostCommand sent)
{
    if (!joined)
        throw std::runtime_error("The live test hub connection has not joined the run");
    QString call = sent.method() + u' ' + sessionId;
    if (sent.kind == HostCommand::Kind::ShowQuestion)
        call += u' ' + QString::number(sent.index);
    return command(std::move(call));
}

QCoro::Task<> FakeHostHub::command(QString call)
{
    calls << call;
    if (holdCommands)
        co_await qCoro(this, &FakeHostHub::released);
    throwIfAsked();
}

QCoro::Task<> FakeHostHub::disconnect()
{
    ++disconnects;
    co_return;
}
