#pragma once

#include <QCoroTask>
#include <QString>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

// Where a test keeps what a coroutine ended with, so that it can wait with QTRY_VERIFY (and
// a time-out) instead of blocking on the task.
template<typename T>
struct TaskResult {
    bool done = false;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr error;

    // The failure's what(), empty when there was none.
    QString errorText() const
    {
        if (!error)
            return {};
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        } catch (...) {
            return QStringLiteral("(not a std::exception)");
        }
    }

    template<typename Error>
    bool failedWith() const
    {
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const Error &) {
            return true;
        } catch (...) {
        }
        return false;
    }
};

namespace TaskResultDetail {
template<typename T>
QCoro::Task<> record(QCoro::Task<T> task, std::shared_ptr<TaskResult<T>> result)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            result->value = true;
        } else {
            result->value = co_await task;
        }
    } catch (...) {
        result->error = std::current_exception();
    }
    result->done = true;
}
} // namespace TaskResultDetail

// Runs `task` to its end in the background; the result fills in when it is done.
template<typename T>
std::shared_ptr<TaskResult<T>> watch(QCoro::Task<T> task)
{
    auto result = std::make_shared<TaskResult<T>>();
    TaskResultDetail::record(std::move(task), result);
    return result;
}
