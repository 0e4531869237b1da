// message-recorder [POSITION]: stands in for the player as a window of its class that prints every
// message it receives, one line each ("msg wParam lParam dwData data", the data without its
// closing NUL), until it is terminated. It answers the position query with POSITION milliseconds
// (-1, nothing playing, when none is given) and every other message with 1, and prints "ready"
// once it listens. For scripts that count what the program sends.

#include "platform/WinAmpProtocol.h"
#include "platform/WindowMessages.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t stopping = 0;

void Stop(int) {
    stopping = 1;
}

bool IsPositionQuery(const orbalon::WindowMessage& m) {
    const orbalon::WinAmpMessage& query = MessageOf(orbalon::WinAmpRequest::GetPlayingTime);
    return m.msg == query.msg && m.wParam == query.wParam && m.lParam == query.lParam;
}

} // namespace

int main(int argc, char** argv) {
    std::signal(SIGTERM, Stop);
    std::signal(SIGINT, Stop);
    const std::int32_t position = argc > 1 ? std::atoi(argv[1]) : -1;
    std::mutex out;
    const auto window = orbalon::MessageWindow::Create(
        std::string(orbalon::kWinAmpClassName), [&](const orbalon::WindowMessage& m) {
            std::string data = m.data;
            if (!data.empty() && data.back() == '\0')
                data.pop_back();
            const std::lock_guard lock(out);
            std::printf("%u %llu %lld %llu %s\n", m.msg, static_cast<unsigned long long>(m.wParam),
                        static_cast<long long>(m.lParam), static_cast<unsigned long long>(m.dwData),
                        data.c_str());
            std::fflush(stdout);
            return IsPositionQuery(m) ? position : 1;
        });
    if (!window) {
        std::fprintf(stderr, "message-recorder: a window of the player's class exists already\n");
        return 1;
    }
    {
        const std::lock_guard lock(out);
        std::printf("ready\n");
        std::fflush(stdout);
    }
    while (!stopping)
        ::pause();
    return 0;
}
