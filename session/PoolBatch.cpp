#include "session/PoolBatch.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>

namespace orbalon {

namespace {

// What the starting job and its helpers share; a helper keeps it for as long as it runs. The work
// belongs to the starting job, which returns only once no item runs, and no item starts after.
struct Batch {
    std::mutex mutex;
    std::condition_variable settled;
    std::size_t next = 0;
    std::size_t count = 0;
    std::size_t running = 0;
    const std::function<void(std::size_t)>* work = nullptr;
    std::function<bool()> current;
    std::exception_ptr failure;
    bool superseded = false;
};

// Takes the next item until none is left, the selection has changed or an item failed.
void Drain(Batch& batch) {
    std::unique_lock lock(batch.mutex);
    while (batch.next < batch.count) {
        if (!batch.current()) {
            batch.superseded = true;
            batch.next = batch.count;
            break;
        }
        const std::size_t item = batch.next++;
        ++batch.running;
        lock.unlock();
        std::exception_ptr failure;
        try {
            (*batch.work)(item);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        --batch.running;
        if (failure && !batch.failure) {
            batch.failure = failure;
            batch.next = batch.count;
        }
    }
    batch.settled.notify_all();
}

} // namespace

void RunBatchOnPool(const WorkerPool::Poster& pool, std::size_t maxInFlight, std::size_t count,
                    const std::function<void(std::size_t)>& work, std::function<bool()> current) {
    auto batch = std::make_shared<Batch>();
    batch->count = count;
    batch->work = &work;
    batch->current = std::move(current);
    const std::size_t helpers = std::min(count, std::max<std::size_t>(maxInFlight, 1)) - 1;
    for (std::size_t h = 0; h < helpers; ++h) {
        pool.Post([batch] {
            Drain(*batch);
            return WorkerPool::Done([] {});
        });
    }
    Drain(*batch);
    std::unique_lock lock(batch->mutex);
    batch->settled.wait(lock, [&] { return batch->running == 0; });
    if (batch->failure)
        std::rethrow_exception(batch->failure);
    if (batch->superseded)
        throw BatchSuperseded();
}

} // namespace orbalon
