#include "player/PlayerLoop.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace orbalon {

namespace {

// Closes the descriptor on every way out of the loop.
class SignalDescriptor {
public:
    explicit SignalDescriptor(const sigset_t& signals)
        : fd_(signalfd(-1, &signals, SFD_CLOEXEC | SFD_NONBLOCK)) {}
    ~SignalDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    SignalDescriptor(const SignalDescriptor&) = delete;
    SignalDescriptor& operator=(const SignalDescriptor&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

int TimeoutOf(const Mpris* mpris) {
    if (!mpris)
        return -1;
    const auto timeout = mpris->timeout();
    return timeout ? static_cast<int>(std::min<std::int64_t>(timeout->count(), INT32_MAX)) : -1;
}

} // namespace

ChangeSignal::ChangeSignal() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

ChangeSignal::~ChangeSignal() {
    if (fd_ >= 0)
        ::close(fd_);
}

void ChangeSignal::raise() {
    const std::uint64_t one = 1;
    // A full counter already wakes the loop; nothing is lost when this write is refused.
    [[maybe_unused]] const auto written = ::write(fd_, &one, sizeof one);
}

void ChangeSignal::clear() {
    std::uint64_t count = 0;
    [[maybe_unused]] const auto read = ::read(fd_, &count, sizeof count);
}

void RunPlayerLoop(const sigset_t& endingSignals, ChangeSignal& changes, Mpris* mpris) {
    const SignalDescriptor signals(endingSignals);
    if (signals.fd() < 0) {
        int signal = 0;
        sigwait(&endingSignals, &signal);
        return;
    }
    for (;;) {
        pollfd watched[] = {
            {signals.fd(), POLLIN, 0},
            {changes.descriptor(), POLLIN, 0},
            {mpris ? mpris->descriptor() : -1, mpris ? mpris->events() : short{0}, 0},
        };
        if (::poll(watched, std::size(watched), TimeoutOf(mpris)) < 0 && errno != EINTR)
            return;
        if (watched[0].revents)
            return;
        if (watched[1].revents)
            changes.clear();
        // A lost bus is let go, so that its descriptor, readable for ever, is not polled again.
        if (mpris && !mpris->process())
            mpris = nullptr;
    }
}

} // namespace orbalon
