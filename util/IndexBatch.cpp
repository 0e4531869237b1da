#include "util/IndexBatch.h"

#include <utility>

namespace orbalon {

IndexBatch::IndexBatch(std::size_t count, const std::function<void(std::size_t)>& work,
                       std::function<bool()> current)
    : count_(count), work_(work), current_(std::move(current)) {}

// A thread counts itself inside before it takes an index, so that Settle, which waits for none
// to be inside, never returns while an item it took may still start.
void IndexBatch::Drain() {
    inside_.fetch_add(1);
    for (std::size_t item = 0; Take(item);) {
        try {
            work_(item);
        } catch (...) {
            Fail(std::current_exception());
        }
    }
    Leave();
}

bool IndexBatch::Take(std::size_t& item) {
    if (stopped_.load())
        return false;
    item = next_.fetch_add(1);
    if (item >= count_)
        return false;
    if (current_ && !current_()) {
        superseded_ = true;
        stopped_ = true;
        return false;
    }
    return !stopped_.load();
}

void IndexBatch::Fail(std::exception_ptr failure) {
    const std::scoped_lock lock(mutex_);
    if (!failure_)
        failure_ = std::move(failure);
    stopped_ = true;
}

void IndexBatch::Leave() {
    if (inside_.fetch_sub(1) != 1)
        return;
    const std::scoped_lock lock(mutex_);
    settled_.notify_all();
}

void IndexBatch::Settle() {
    std::unique_lock lock(mutex_);
    settled_.wait(lock, [this] { return inside_.load() == 0; });
    if (failure_)
        std::rethrow_exception(failure_);
}

} // namespace orbalon
