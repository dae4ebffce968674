#pragma once

#include <QCoroTask>
#include <QEventLoop>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

// Runs a nested event loop until `task` completes, then returns its result or raises its
// failure. (QCoro 0.8's waitFor loses the failure and never returns when a task throws.)
template<typename T>
T awaitTask(QCoro::Task<T> task)
{
    QEventLoop loop;
    bool done = false;
    std::exception_ptr failure;
    if constexpr (std::is_void_v<T>) {
        auto runner = [&]() -> QCoro::Task<> {
            try {
                co_await std::move(task);
            } catch (...) {
                failure = std::current_exception();
            }
            done = true;
            loop.quit();
        };
        auto running = runner();
        if (!done)
            loop.exec();
        if (failure)
            std::rethrow_exception(failure);
    } else {
        std::optional<T> result;
        auto runner = [&]() -> QCoro::Task<> {
            try {
                result.emplace(co_await std::move(task));
            } catch (...) {
                failure = std::current_exception();
            }
            done = true;
            loop.quit();
        };
        auto running = runner();
        if (!done)
            loop.exec();
        if (failure)
            std::rethrow_exception(failure);
        return std::move(*result);
    }
}
