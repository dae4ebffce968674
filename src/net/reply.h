#pragma once

#include "app_export.h"

#include <QCoroTask>
#include <QNetworkReply>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>

namespace Net {

// Why a reply ended before its server ended it.
enum class Cut {
    None,
    Deadline, // the whole exchange took too long
    Redirect, // the server sent it to another origin
    CalledOff, // its asker was cancelled or went
    TooLarge, // the answer grew past what its reader takes
};

// The one holder of a request on its way and its answer. Dropping it calls an unfinished
// request off and lets the reply go later. The manager going takes the reply down with it;
// the holder outlives that.
class QB_APP_EXPORT Reply
{
public:
    Reply() = default;
    explicit Reply(QNetworkReply *reply);
    Reply(Reply &&other) noexcept = default;
    Reply &operator=(Reply &&other) noexcept;
    Reply(const Reply &) = delete;
    Reply &operator=(const Reply &) = delete;
    ~Reply();

    QNetworkReply *get() const { return m_reply.data(); }
    explicit operator bool() const { return !m_reply.isNull(); }

    // The one way to wait for a reply: until it finished (true) or went with its manager
    // (false). Never leaves the waiter suspended on a reply that is gone.
    QCoro::Task<bool> ended() const;

    // Ends it early, for `why`.
    void cut(Cut why) const;
    Cut cutBy() const { return m_state ? m_state->cut : Cut::None; }
    // Where a refused redirect pointed.
    QUrl refusedRedirect() const { return m_state ? m_state->redirect : QUrl(); }

    // What ends it early from a slot: valid as long as the reply is, a no-op after.
    using Cutter = std::function<void(Cut why, const QUrl &redirect)>;
    Cutter cutter() const;

private:
    struct State {
        Cut cut = Cut::None;
        QUrl redirect;
    };
    void drop();

    QPointer<QNetworkReply> m_reply;
    std::shared_ptr<State> m_state;
};

} // namespace Net
