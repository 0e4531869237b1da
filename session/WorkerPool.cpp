#include "session/WorkerPool.h"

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
struct WorkerPool::Shared {
    // Where one worker sleeps; kept here so that a poster may wake it after letting the lock go.
    struct Sleeper {
        std::condition_variable wake;
        bool woken = false;
    };
    std::mutex mutex;
    std::deque<Sleeper> sleepers;
    // The sleeping workers, the one that fell asleep last on top.
    std::vector<Sleeper*> asleep;
    std::condition_variable ran;
    std::deque<Job> jobs;
    std::vector<Done> done;
    std::function<void()> wake;
    std::size_t maxInFlight = 0;
    std::size_t workers = 0;
    std::size_t idle = 0;
    std::size_t pending = 0;
    bool closed = false;
};

namespace {

WorkerPool::Done RunJob(const WorkerPool::Job& job) {
    try {
        return job();
    } catch (...) {
        return [error = std::current_exception()] { std::rethrow_exception(error); };
    }
}

// Sleeps until a poster wakes this worker or the pool closes; false once it has closed.
bool SleepUntilWoken(WorkerPool::Shared& shared, WorkerPool::Shared::Sleeper& me,
                     std::unique_lock<std::mutex>& lock) {
    while (!shared.closed && shared.jobs.empty()) {
        me.woken = false;
        shared.asleep.push_back(&me);
        me.wake.wait(lock, [&] { return me.woken || shared.closed; });
    }
    return !shared.closed;
}

void WorkerLoop(const std::shared_ptr<WorkerPool::Shared>& shared,
                WorkerPool::Shared::Sleeper& me) {
    std::unique_lock lock(shared->mutex);
    for (;;) {
        if (!SleepUntilWoken(*shared, me, lock))
            return;
        --shared->idle;
        WorkerPool::Job job = std::move(shared->jobs.front());
        shared->jobs.pop_front();
        lock.unlock();
        WorkerPool::Done done = RunJob(job);
        lock.lock();
        if (shared->closed)
            return;
        ++shared->idle;
        shared->ran.notify_all();
        // A lent job leaves nothing to take.
        if (!done)
            continue;
        shared->done.push_back(std::move(done));
        if (shared->wake)
            shared->wake();
    }
}

// Called with the lock held; the worker waits for it before it looks at anything. A worker that
// cannot start is an error for the user only when no other one runs to take the job.
void StartWorker(const std::shared_ptr<WorkerPool::Shared>& shared) {
    try {
        std::thread(WorkerLoop, shared, std::ref(shared->sleepers.emplace_back())).detach();
    } catch (const std::system_error& error) {
        shared->sleepers.pop_back();
        if (shared->workers == 0)
            throw std::runtime_error(std::string("Cannot start a thread to read files. ") +
                                     error.code().message());
        return;
    }
    ++shared->workers;
    ++shared->idle;
}

// The workers that fell asleep last are woken first: their cores and caches are the warmest (a
// core that has slept long runs a long decode measurably slower), and the others sleep on. Called
// with the lock held.
std::vector<WorkerPool::Shared::Sleeper*> WakeLastAsleep(WorkerPool::Shared& shared,
                                                         std::size_t count) {
    std::vector<WorkerPool::Shared::Sleeper*> woken;
    while (woken.size() < count && !shared.asleep.empty()) {
        woken.push_back(shared.asleep.back());
        shared.asleep.pop_back();
        woken.back()->woken = true;
    }
    return woken;
}

// Posts copies of the job; one that gives nothing back (lent) is counted in no Pending. The
// workers are woken once the lock is let go, so that none wakes only to wait for it.
void PostTo(const std::shared_ptr<WorkerPool::Shared>& shared, const WorkerPool::Job& job,
            bool lent, std::size_t copies) {
    if (shared->maxInFlight == 0) {
        for (std::size_t c = 0; c < copies; ++c) {
            WorkerPool::Done done = RunJob(job);
            const std::lock_guard lock(shared->mutex);
            if (shared->closed || lent)
                continue;
            shared->done.push_back(std::move(done));
            ++shared->pending;
        }
        return;
    }
    std::vector<WorkerPool::Shared::Sleeper*> woken;
    {
        const std::lock_guard lock(shared->mutex);
        if (shared->closed)
            return;
        for (std::size_t c = 0; c < copies; ++c) {
            if (shared->idle <= shared->jobs.size() && shared->workers < shared->maxInFlight)
                StartWorker(shared);
            shared->jobs.push_back(job);
        }
        if (!lent)
            shared->pending += copies;
        woken = WakeLastAsleep(*shared, copies);
    }
    for (WorkerPool::Shared::Sleeper* sleeper : woken)
        sleeper->wake.notify_one();
}

// Its failure has no one to go to.
WorkerPool::Job LentJob(std::function<void()> work) {
    return [work = std::move(work)] {
        try {
            work();
        } catch (...) {
        }
        return WorkerPool::Done();
    };
}

} // namespace

WorkerPool::WorkerPool(std::size_t maxInFlight, std::function<void()> wake)
    : shared_(std::make_shared<Shared>()) {
    shared_->wake = std::move(wake);
    shared_->maxInFlight = maxInFlight;
}

WorkerPool::~WorkerPool() {
    const std::lock_guard lock(shared_->mutex);
    shared_->closed = true;
    shared_->wake = nullptr;
    shared_->jobs.clear();
    shared_->done.clear();
    for (Shared::Sleeper& sleeper : shared_->sleepers)
        sleeper.wake.notify_all();
}

void WorkerPool::Post(Job job) {
    PostTo(shared_, job, false, 1);
}

void WorkerPool::Poster::Post(Job job) const {
    PostTo(shared_, job, false, 1);
}

void WorkerPool::Poster::Lend(std::size_t copies, std::function<void()> work) const {
    PostTo(shared_, LentJob(std::move(work)), true, copies);
}

std::vector<WorkerPool::Done> WorkerPool::TakeDone() {
    const std::lock_guard lock(shared_->mutex);
    std::vector<Done> done = std::exchange(shared_->done, {});
    shared_->pending -= done.size();
    return done;
}

bool WorkerPool::WaitUntilRun(std::chrono::milliseconds timeout) {
    std::unique_lock lock(shared_->mutex);
    return shared_->ran.wait_for(
        lock, timeout, [&] { return shared_->jobs.empty() && shared_->idle == shared_->workers; });
}

std::size_t WorkerPool::Pending() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->pending;
}

} // namespace orbalon
