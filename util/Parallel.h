#pragma once

// Work on slow storage: requests that each wait on the disk or the network are sent together
// rather than one after the other.

#include <cstddef>
#include <functional>

namespace orbalon {

// Runs work(0) .. work(count - 1), at most maxInFlight of them at a time, and returns when all
// are done. Each index runs once, on some thread; work must only touch what its index owns. The
// first exception a work item throws is thrown here once the others have ended.
void ForEachIndexInParallel(std::size_t count, std::size_t maxInFlight,
                            const std::function<void(std::size_t)>& work);

} // namespace orbalon
