#include "util/IndexBatch.h"

#include <utility>

namespace orbalon {

IndexBatch::IndexBatch(std::size_t count, const std::function<void(std::size_t)>& work,
                       std::function<bool()> current)
    : count_(count), work_(work), current_(std::move(current)) {}

void IndexBatch::Drain() {
    std::unique_lock lock(mutex_);
    while (next_ < count_) {
        if (current_ && !current_()) {
            superseded_ = true;
            next_ = count_;
            break;
        }
        const std::size_t item = next_++;
        ++running_;
        lock.unlock();
        std::exception_ptr failure;
        try {
            work_(item);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        --running_;
        if (failure && !failure_) {
            failure_ = failure;
            next_ = count_;
        }
    }
    settled_.notify_all();
}

void IndexBatch::Settle() {
    std::unique_lock lock(mutex_);
    settled_.wait(lock, [this] { return running_ == 0; });
    if (failure_)
        std::rethrow_exception(failure_);
}

} // namespace orbalon
