#include "player/PlayerLoop.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace orbalon {

namespace {

int TimeoutOf(const Mpris* mpris) {
    if (!mpris)
        return -1;
    const auto timeout = mpris->timeout();
    return timeout ? static_cast<int>(std::min<std::int64_t>(timeout->count(), INT32_MAX)) : -1;
}

} // namespace

ChangeSignal::ChangeSignal() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

void ChangeSignal::raise() {
    const std::uint64_t one = 1;
    // A full counter already wakes the loop; nothing is lost when this write is refused.
    [[maybe_unused]] const auto written = ::write(fd_.get(), &one, sizeof one);
}

void ChangeSignal::clear() {
    std::uint64_t count = 0;
    [[maybe_unused]] const auto read = ::read(fd_.get(), &count, sizeof count);
}

void RunPlayerLoop(const sigset_t& endingSignals, ChangeSignal& changes, Mpris* mpris) {
    const UniqueFd signals(signalfd(-1, &endingSignals, SFD_CLOEXEC | SFD_NONBLOCK));
    if (!signals) {
        int signal = 0;
        sigwait(&endingSignals, &signal);
        return;
    }
    for (;;) {
        pollfd watched[] = {
            {signals.get(), POLLIN, 0},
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
