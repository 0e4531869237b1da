#pragma once

// A batch of reads of one selection (an album's tracks and cover) spread over the session's
// pool, so that every read of the session shares the pool's limit and none starts a thread of
// its own. The job that starts the batch takes its items too, and helpers posted to the pool take
// the rest: the batch never waits for a worker that the pool has not got to spare, and a helper
// that starts once the batch is over finds nothing left to do.

#include "session/WorkerPool.h"

#include <cstddef>
#include <functional>
#include <stdexcept>

namespace orbalon {

// Thrown where a batch left items unstarted because its selection was no longer current.
class BatchSuperseded : public std::runtime_error {
public:
    BatchSuperseded() : std::runtime_error("The selection changed while its files were read.") {}
};

// Runs work(0) .. work(count - 1), each at most once, at most maxInFlight at a time (the calling
// thread counted), and returns once none runs. Before each item starts current() is asked, on
// any of the batch's threads (it must be quick, safe to call from several at once and wait on
// nothing); once it says no, the items not started are not started and BatchSuperseded is
// thrown. The first exception an item throws stops the rest
// from starting and is thrown here.
void RunBatchOnPool(const WorkerPool::Poster& pool, std::size_t maxInFlight, std::size_t count,
                    const std::function<void(std::size_t)>& work, std::function<bool()> current);

} // namespace orbalon
