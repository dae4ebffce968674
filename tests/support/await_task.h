#pragma once

#include <QCoroTask>
#include <QEventLoop>

#include <exception>
#include <optional>
#include <utility>

// Runs a nested event loop until `task` completes, then returns or raises its failure.
// (QCoro 0.8's waitFor loses the failure and never returns when a task throws.)
inline void awaitTask(QCoro::Task<> task)
{
    QEventLoop loop;
    bool done = false;
    std::exception_ptr failure;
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
}

// The same for a task with a result: returns it.
template<typename T>
T awaitTask(QCoro::Task<T> task)
{
    std::optional<T> result;
    auto keep = [](QCoro::Task<T> running, std::optional<T> &out) -> QCoro::Task<> { out.emplace(co_await std::move(running)); };
    awaitTask(keep(std::move(task), result));
    return std::move(*result);
}
