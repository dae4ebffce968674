#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

// A result that arrives later, settled at most once, awaited by at most one coroutine.
// Copies share the one result. The waiter always resumes from the event loop, never inside
// the code that settles it, so an owner may settle from a slot or its destructor and be gone
// by the time the waiter runs. Whoever owns an unsettled Outcome must settle it before
// dropping it, or its waiter never resumes.
template<typename T = void>
class Outcome
{
    struct Done {
    };
    using Value = std::conditional_t<std::is_void_v<T>, Done, T>;

    struct Shared {
        std::variant<std::monostate, Value, std::exception_ptr> result;
        std::coroutine_handle<> waiter;
    };

public:
    Outcome()
        : m_shared(std::make_shared<Shared>())
    {
    }

    bool isSettled() const { return m_shared->result.index() != 0; }

    template<typename... Args>
    void succeed(Args &&...value)
    {
        // Parentheses, not braces: a JSON value would otherwise wrap itself in an array.
        settle(Value(std::forward<Args>(value)...));
    }

    void fail(std::exception_ptr error) { settle(std::move(error)); }

    template<typename Error>
    void fail(Error error)
    {
        settle(std::make_exception_ptr(std::move(error)));
    }

    auto operator co_await() const noexcept
    {
        struct Awaiter {
            std::shared_ptr<Shared> shared;

            bool await_ready() const noexcept { return shared->result.index() != 0; }
            void await_suspend(std::coroutine_handle<> waiter) noexcept { shared->waiter = waiter; }
            T await_resume()
            {
                if (auto *error = std::get_if<std::exception_ptr>(&shared->result))
                    std::rethrow_exception(*error);
                if constexpr (!std::is_void_v<T>)
                    return std::move(std::get<Value>(shared->result));
            }
        };
        return Awaiter{m_shared};
    }

private:
    template<typename Result>
    void settle(Result &&result)
    {
        if (isSettled())
            return;
        m_shared->result = std::forward<Result>(result);
        if (const auto waiter = std::exchange(m_shared->waiter, {}))
            resumeLater(waiter);
    }

    static void resumeLater(std::coroutine_handle<> waiter)
    {
        auto *app = QCoreApplication::instance();
        if (!app) {
            waiter.resume();
            return;
        }
        QMetaObject::invokeMethod(
            app, [waiter] { waiter.resume(); }, Qt::QueuedConnection);
    }

    std::shared_ptr<Shared> m_shared;
};
