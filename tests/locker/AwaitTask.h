#pragma once

#include <QCoroTask>
#include <QEventLoop>

#include <exception>
#include <optional>
#include <type_traits>

// Runs a task to its end in a nested event loop and gives its result or throws its error.
// (QCoro::waitFor never returns when the task throws.)
template <typename T>
T awaitTask(QCoro::Task<T>&& task)
{
    QEventLoop loop;
    bool running = true;
    std::exception_ptr error;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> result{};
    auto driver = [&](QCoro::Task<T> inner) -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>)
                co_await std::move(inner);
            else
                result = co_await std::move(inner);
        } catch (...) {
            error = std::current_exception();
        }
        running = false;
        loop.quit();
    };
    auto outer = driver(std::move(task));
    if (running)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}
