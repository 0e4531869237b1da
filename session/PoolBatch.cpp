/*
 * Splits one batch between the calling thread and helpers lent by the pool, and turns a superseded
 * batch into an exception.
 */
#include "session/PoolBatch.h"

#include "util/IndexBatch.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace orbalon {

void RunBatchOnPool(const WorkerPool::Poster& pool, std::size_t maxInFlight, std::size_t count,
                    const std::function<void(std::size_t)>& work, std::function<bool()> current) {
    // Shared ownership keeps the batch alive for a helper that starts after this function has
    // returned.
    auto batch = std::make_shared<IndexBatch>(count, work, std::move(current));
    const std::size_t helpers = std::min(count, std::max<std::size_t>(maxInFlight, 1)) - 1;
    pool.Lend(helpers, [batch] { batch->Drain(); });
    batch->Drain();
    batch->Settle();
    if (batch->Superseded())
        throw BatchSuperseded();
}

} // namespace orbalon
