/*
 * Runs jobs one at a time on a thread that shares ownership of the queue with its owner, so the
 * mutex and flags outlive the owner when the thread is detached.
 */
#include "player/FileWorker.h"

namespace orbalon {

FileWorker::FileWorker()
    : queue_(std::make_shared<Queue>()), thread_([queue = queue_] { Serve(queue); }) {}

FileWorker::~FileWorker() {
    bool busy = false;
    {
        const std::lock_guard lock(queue_->mutex);
        // Set under the same lock that reads busy: a thread seen idle can only find quit next, so
        // the join cannot wait on a job.
        queue_->quit = true;
        queue_->jobs.clear();
        busy = queue_->busy;
    }
    queue_->wake.notify_all();
    // Idle, it ends at once; inside a job it may be blocked in the kernel for good.
    if (busy)
        thread_.detach();
    else
        thread_.join();
}

void FileWorker::Run(std::function<void()> job) {
    {
        const std::lock_guard lock(queue_->mutex);
        queue_->jobs.push_back(std::move(job));
    }
    queue_->wake.notify_all();
}

bool FileWorker::Busy() const {
    const std::lock_guard lock(queue_->mutex);
    return queue_->busy || !queue_->jobs.empty();
}

void FileWorker::Serve(const std::shared_ptr<Queue>& queue) {
    std::unique_lock lock(queue->mutex);
    for (;;) {
        queue->wake.wait(lock, [&] { return queue->quit || !queue->jobs.empty(); });
        if (queue->quit)
            return;
        const std::function<void()> job = std::move(queue->jobs.front());
        queue->jobs.pop_front();
        queue->busy = true;
        // Released while the job runs, so that Run, Busy and the destructor never wait for a file.
        // An exception leaving the job would end the process.
        lock.unlock();
        job();
        lock.lock();
        queue->busy = false;
    }
}

} // namespace orbalon
