/*
 * Owns one network reply and, in a state shared with its cutters, the reason it was cut short.
 */
#include "reply.h"

#include "core/signal_or_gone.h"

namespace Net {

Reply::Reply(QNetworkReply *reply)
    : m_reply(reply)
    , m_state(std::make_shared<State>())
{
}

Reply &Reply::operator=(Reply &&other) noexcept
{
    if (this != &other) {
        // The reply held so far is called off first, or it would run on with no holder.
        drop();
        m_reply = std::move(other.m_reply);
        m_state = std::move(other.m_state);
    }
    return *this;
}

Reply::~Reply()
{
    drop();
}

void Reply::drop()
{
    if (QNetworkReply *reply = m_reply.data()) {
        if (!reply->isFinished())
            reply->abort();
        reply->deleteLater();
    }
    m_reply.clear();
}

QCoro::Task<bool> Reply::ended() const
{
    // Copies: the holder may be moved while this waits.
    const QPointer<QNetworkReply> reply = m_reply;
    if (!reply)
        co_return false;
    if (reply->isFinished())
        co_return true;
    co_return co_await signalOrGone(reply.data(), &QNetworkReply::finished);
}

Reply::Cutter Reply::cutter() const
{
    return [reply = m_reply, state = m_state](Cut why, const QUrl &redirect) {
        // The first reason stands: once aborted the reply is finished, so a deadline after a
        // refused redirect changes nothing.
        if (!reply || reply->isFinished() || !state)
            return;
        // Stored before abort(), which emits finished() at once, so that whoever it wakes can read
        // why.
        state->cut = why;
        state->redirect = redirect;
        reply->abort();
    };
}

void Reply::cut(Cut why) const
{
    cutter()(why, QUrl());
}

} // namespace Net
