// message-recorder: stands in for the player as a window of its class that prints every message
// it receives, one line each ("msg wParam lParam"), and answers 1, until it is terminated. For
// scripts that count what the program sends.

#include "platform/WindowMessages.h"

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t stopping = 0;

void Stop(int) {
    stopping = 1;
}

} // namespace

int main() {
    std::signal(SIGTERM, Stop);
    std::signal(SIGINT, Stop);
    const auto window =
        orbalon::MessageWindow::Create("Winamp v1.x", [](const orbalon::WindowMessage& m) {
            std::printf("%u %llu %lld\n", m.msg, static_cast<unsigned long long>(m.wParam),
                        static_cast<long long>(m.lParam));
            std::fflush(stdout);
            return 1;
        });
    if (!window) {
        std::fprintf(stderr, "message-recorder: a window of the player's class exists already\n");
        return 1;
    }
    while (!stopping)
        ::pause();
    return 0;
}
