#pragma once

// A thread of its own for the reads of files, which may wait on storage that has stopped
// answering for as long as it likes. Jobs run one after the other in the order they were given.
// The owner never waits on it: when the owner goes, the jobs not begun are dropped, and a thread
// still inside a job is let go rather than joined, to end on its own once its read returns (or
// with the process). A job must therefore hold what it needs by value or by shared ownership.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace orbalon {

class FileWorker {
public:
    FileWorker();
    ~FileWorker();
    FileWorker(const FileWorker&) = delete;
    FileWorker& operator=(const FileWorker&) = delete;

    void Run(std::function<void()> job);
    // True while a job runs; it may be waiting on its file.
    bool Busy() const;

private:
    struct Queue {
        mutable std::mutex mutex;
        std::condition_variable wake;
        std::deque<std::function<void()>> jobs;
        bool busy = false;
        bool quit = false;
    };
    static void Serve(const std::shared_ptr<Queue>& queue);

    std::shared_ptr<Queue> queue_;
    std::thread thread_;
};

} // namespace orbalon
