/*
 * Runs posted jobs on detached threads and holds what they return until the owner collects it.
 * Post queues a job and starts a worker if too few are idle; WorkerLoop runs the job and stores
 * its Done, which TakeDone hands over. They meet in Shared, under its one mutex, and the
 * destructor's closed flag tells the workers to leave.
 */
#include "session/ReadPool.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace orbalon {

// Everything a worker touches: it outlives the pool for as long as a worker still runs.
struct ReadPool::Shared {
    std::mutex mutex;
    std::condition_variable work;
    std::deque<Job> jobs;
    std::vector<Done> done;
    std::function<void()> wake;
    std::size_t workers = 0;
    // Includes workers that have been started or notified but have not yet taken a job.
    std::size_t idle = 0;
    std::size_t pending = 0;
    bool closed = false;
};

namespace {

ReadPool::Done RunJob(const ReadPool::Job& job) {
    try {
        return job();
    } catch (...) {
        return [error = std::current_exception()] { std::rethrow_exception(error); };
    }
}

void WorkerLoop(const std::shared_ptr<ReadPool::Shared>& shared) {
    std::unique_lock lock(shared->mutex);
    for (;;) {
        shared->work.wait(lock, [&] { return shared->closed || !shared->jobs.empty(); });
        if (shared->closed)
            return;
        --shared->idle;
        ReadPool::Job job = std::move(shared->jobs.front());
        shared->jobs.pop_front();
        // The job runs unlocked, so a slow read blocks neither Post nor TakeDone.
        lock.unlock();
        ReadPool::Done done = RunJob(job);
        lock.lock();
        if (shared->closed)
            return;
        shared->done.push_back(std::move(done));
        ++shared->idle;
        // Called with the mutex held, so wake must not call back into the pool. In return, no wake
        // can be running once the destructor has cleared it.
        if (shared->wake)
            shared->wake();
    }
}

} // namespace

ReadPool::ReadPool(std::size_t maxInFlight, std::function<void()> wake)
    : shared_(std::make_shared<Shared>()), maxInFlight_(maxInFlight) {
    shared_->wake = std::move(wake);
}

ReadPool::~ReadPool() {
    const std::lock_guard lock(shared_->mutex);
    shared_->closed = true;
    shared_->wake = nullptr;
    shared_->jobs.clear();
    shared_->done.clear();
    shared_->work.notify_all();
}

void ReadPool::Post(Job job) {
    if (maxInFlight_ == 0) {
        // Run before the lock is taken, so that the job may itself post to this pool.
        Done done = RunJob(job);
        const std::lock_guard lock(shared_->mutex);
        shared_->done.push_back(std::move(done));
        ++shared_->pending;
        return;
    }
    const std::lock_guard lock(shared_->mutex);
    // Jobs already queued lay claim to idle workers: with one idle and one queued, the new job
    // needs another worker; with two idle it does not.
    if (shared_->idle <= shared_->jobs.size() && shared_->workers < maxInFlight_)
        StartWorker();
    shared_->jobs.push_back(std::move(job));
    ++shared_->pending;
    shared_->work.notify_one();
}

// Called with the lock held; the worker waits for it before it looks at anything. A worker that
// cannot start is an error for the user only when no other one runs to take the job.
void ReadPool::StartWorker() {
    try {
        std::thread(WorkerLoop, shared_).detach();
    } catch (const std::system_error& error) {
        if (shared_->workers == 0)
            throw std::runtime_error(std::string("Cannot start a thread to read files. ") +
                                     error.code().message());
        return;
    }
    // Counted here under the caller's lock, so idle has been raised before the new worker can
    // lower it.
    ++shared_->workers;
    ++shared_->idle;
}

std::vector<ReadPool::Done> ReadPool::TakeDone() {
    const std::lock_guard lock(shared_->mutex);
    // The list is taken out whole, so the caller runs the results without holding the lock.
    std::vector<Done> done = std::exchange(shared_->done, {});
    shared_->pending -= done.size();
    return done;
}

std::size_t ReadPool::Pending() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->pending;
}

} // namespace orbalon
