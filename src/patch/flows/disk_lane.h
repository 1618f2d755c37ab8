#pragma once

#include <type_traits>

#include "engine/async/pool.h"
#include "engine/async/semaphore.h"

namespace lumbra::PatchDownloader {

/// Runs work on the folder's records on the pool, one piece at a time and in order. Main thread only.
class DiskLane {
public:
    /// Work that has begun runs to its end, and keeps the lane, even if the routine that waits for it is stopped. So it
    /// must own whatever it uses.
    template <class Work>
    engine::Task<std::invoke_result_t<Work&>> Run(Work work) const {
        auto turn = co_await _turn.Acquire();
        co_return co_await engine::RunOnPool(
            [turn = std::move(turn), work = std::move(work)]() mutable { return work(); });
    }

private:
    engine::Semaphore _turn{1};
};

}  // namespace lumbra::PatchDownloader
