#pragma once

// The threads the session hands what may wait to: the files it reads, so that a share or a disk
// that answers slowly, or not at all, never holds the window, and the player's messages. A job
// runs on a worker and gives back what is to be done with its result on the session's own
// thread; the session takes those when the pool wakes it. With one worker the jobs run, and come
// back, in the order they were posted. The workers are never joined: one that waits on a file or
// a player that never answers is left to it when the pool goes, and what it brings back then is
// dropped.

#include <chrono>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace orbalon {

// Reads at a time: enough to hide a share's wait behind the others, few enough for a USB disk.
inline constexpr std::size_t kMaxReadsInFlight = 16;

class WorkerPool {
public:
    // What a finished read leaves for the session's thread.
    using Done = std::function<void()>;
    using Job = std::function<Done()>;

    // maxInFlight workers at most, started as they are needed; wake is called on a worker each
    // time a read has finished (it must only arrange for TakeDone to be called soon). With
    // maxInFlight 0 every job runs at once on the thread that posts it, and wake is not called.
    WorkerPool(std::size_t maxInFlight, std::function<void()> wake);
    // Drops what has not run and what has not been taken; waits for no worker.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Throws std::system_error when a worker is needed and cannot be started. A job that throws
    // leaves a Done that throws the same on the session's thread.
    void Post(Job job);
    // The finished reads in the order they finished.
    std::vector<Done> TakeDone();
    // Jobs posted whose Done has not been taken yet.
    std::size_t Pending() const;
    // Waits until every job posted has run, for at most timeout; false when some still runs.
    bool WaitUntilRun(std::chrono::milliseconds timeout);

    struct Shared;

    // What a job on a worker posts further jobs through: it keeps what the workers share, so a
    // job that outlives the pool may still post, and what it posts then is dropped.
    class Poster {
    public:
        void Post(Job job) const;
        // Work that gives nothing back, run copies times (as many workers as are free take it
        // at once): it wakes no one and counts in no Pending. It must keep its own failures:
        // one that escapes is dropped.
        void Lend(std::size_t copies, std::function<void()> work) const;

    private:
        friend class WorkerPool;
        explicit Poster(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
        std::shared_ptr<Shared> shared_;
    };
    Poster Share() const { return Poster(shared_); }

private:
    std::shared_ptr<Shared> shared_;
};

} // namespace orbalon
