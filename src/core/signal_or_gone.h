#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <coroutine>

// Awaits the next emission of `signal` from `object`, or the object's end, whichever comes
// first; the result is true when the signal came. Unlike a plain signal await, a waiter is
// never left suspended for ever on an object that is gone (its frame would never be freed).
// When the object goes, the waiter runs inside its destruction, where QPointers to it are
// already null.
template<typename T, typename Signal>
class SignalOrGone
{
public:
    SignalOrGone(T *object, Signal signal)
        : m_object(object)
        , m_signal(signal)
    {
    }
    // Moved only before it is awaited, when it holds no connection yet.
    SignalOrGone(SignalOrGone &&other) noexcept
        : m_object(other.m_object)
        , m_signal(other.m_signal)
    {
    }
    SignalOrGone &operator=(SignalOrGone &&) = delete;
    ~SignalOrGone() { disconnect(); }

    bool await_ready() const noexcept { return m_object.isNull(); }
    void await_suspend(std::coroutine_handle<> waiter)
    {
        T *object = m_object.data();
        m_came = QObject::connect(object, m_signal, object, [this, waiter] { wake(waiter, true); });
        m_gone = QObject::connect(object, &QObject::destroyed, [this, waiter] { wake(waiter, false); });
    }
    bool await_resume() const noexcept { return m_signalled; }

private:
    void wake(std::coroutine_handle<> waiter, bool signalled)
    {
        disconnect();
        m_signalled = signalled;
        waiter.resume(); // may end this awaiter's life: nothing after it
    }
    void disconnect()
    {
        QObject::disconnect(m_came);
        QObject::disconnect(m_gone);
    }

    QPointer<T> m_object;
    Signal m_signal;
    QMetaObject::Connection m_came;
    QMetaObject::Connection m_gone;
    bool m_signalled = false;
};

template<typename T, typename Signal>
SignalOrGone<T, Signal> signalOrGone(T *object, Signal signal)
{
    return SignalOrGone<T, Signal>(object, signal);
}
