#pragma once

// The threads the session reads files on, so that a share or a disk that answers slowly, or not
// at all, never holds the window. A read is a job that runs on a worker and gives back what is
// to be done with its result on the session's own thread; the session takes those when the pool
// wakes it. The workers are never joined: one that waits on a file that never answers is left to
// it when the pool goes, and what it brings back then is dropped.

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace orbalon {

// Reads at a time: enough to hide a share's wait behind the others, few enough for a USB disk.
inline constexpr std::size_t kMaxReadsInFlight = 16;

class ReadPool {
public:
    // What a finished read leaves for the session's thread.
    using Done = std::function<void()>;
    using Job = std::function<Done()>;

    // maxInFlight workers at most, started as they are needed; wake is called on a worker each
    // time a read has finished (it must only arrange for TakeDone to be called soon). With
    // maxInFlight 0 every job runs at once on the thread that posts it, and wake is not called.
    ReadPool(std::size_t maxInFlight, std::function<void()> wake);
    // Drops what has not run and what has not been taken; waits for no worker.
    ~ReadPool();
    ReadPool(const ReadPool&) = delete;
    ReadPool& operator=(const ReadPool&) = delete;

    // Throws std::system_error when a worker is needed and cannot be started. A job that throws
    // leaves a Done that throws the same on the session's thread.
    void Post(Job job);
    // The finished reads in the order they finished.
    std::vector<Done> TakeDone();
    // Reads posted whose Done has not been taken yet.
    std::size_t Pending() const;

    struct Shared;

private:
    void StartWorker();

    std::shared_ptr<Shared> shared_;
    const std::size_t maxInFlight_;
};

} // namespace orbalon
