#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

#include <semaphore.h>

#include "patch/transfer/cross_platform_semaphore.h"

// Both throw OutOfRangeError unless 0 <= initialCount <= maximumCount and maximumCount >= 1.

namespace lumbra::PatchDownloader {

/// A counter within the process.
class SemaphoreSlimImpl final : public ISemaphoreImpl {
public:
    SemaphoreSlimImpl(int initialCount, int maximumCount);

    using ISemaphoreImpl::WaitOne;
    bool WaitOne(int millisecondsTimeout) override;
    void Release() override;
    void Dispose() override;

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    int _count;
    const int _maximumCount;
    bool _isDisposed = false;
};

/// The operating system's semaphore, as an alternative that the factory does not choose.
class WindowsSemaphoreImpl final : public ISemaphoreImpl {
public:
    WindowsSemaphoreImpl(int initialCount, int maximumCount);
    ~WindowsSemaphoreImpl() override;

    using ISemaphoreImpl::WaitOne;
    bool WaitOne(int millisecondsTimeout) override;
    void Release() override;
    void Dispose() override;

private:
    sem_t _semaphore;
    /// Makes the test against the maximum and the release one step.
    std::mutex _releasing;
    const int _maximumCount;
    std::atomic<bool> _isDisposed = false;
};

}  // namespace lumbra::PatchDownloader
