#pragma once

#include <cstddef>
#include <vector>

#include "engine/async/task.h"

namespace engine {

/// Runs the tasks side by side and waits for every one, even after one has failed; then throws the first error, if any.
/// They are part of the caller and unwind with it.
Task<> WhenAll(std::vector<Task<>> tasks);

/// Runs the tasks side by side until one ends, unwinds the others, and gives that one's index or throws its error.
/// Race a `Future` to let the loser run on.
Task<size_t> WhenAny(std::vector<Task<>> tasks);

template <class... Awaitables>
std::vector<Task<>> AsTasks(Awaitables... awaitables) {
    std::vector<Task<>> tasks;
    (tasks.push_back(AsTask(std::move(awaitables))), ...);
    return tasks;
}

template <class First, class Second, class... Rest>
Task<> WhenAll(First first, Second second, Rest... rest) {
    return WhenAll(AsTasks(std::move(first), std::move(second), std::move(rest)...));
}

template <class First, class Second, class... Rest>
Task<size_t> WhenAny(First first, Second second, Rest... rest) {
    return WhenAny(AsTasks(std::move(first), std::move(second), std::move(rest)...));
}

}  // namespace engine
