#pragma once

// Work on slow storage: requests that each wait on the disk or the network are sent together
// rather than one after the other.

#include <cstddef>
#include <functional>

namespace orbalon {

// Runs work(0) .. work(count - 1), at most maxInFlight of them at a time, and returns when all
// are done. Each index runs once, on the calling thread or on one of the process's helper
// threads, which are started as calls need them and kept for later ones; work must only touch
// what its index owns. The first exception a work item throws is thrown here once the others have
// ended, and stops the items not started yet from starting.
void ForEachIndexInParallel(std::size_t count, std::size_t maxInFlight,
                            const std::function<void(std::size_t)>& work);

// Where a reader hands a batch of independent requests: run(count, work) runs work(0) ..
// work(count - 1), each once, and returns when all are done, as ForEachIndexInParallel does. The
// caller decides on what threads and how many at a time.
using BatchRunner =
    std::function<void(std::size_t count, const std::function<void(std::size_t)>& work)>;

} // namespace orbalon
