// A listening window of the player's class for scripts. It prints each message it receives as one
// line, "msg wParam lParam dwData data" (data without its closing NUL), answers the position query
// with the position given in milliseconds (-1, nothing playing, when none is given) and every
// other message with 1. It prints "ready" once it listens and ends when its standard input closes.

#include "platform/WinAmpProtocol.h"
#include "platform/WindowMessages.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

using namespace orbalon;

int main(int argc, char** argv) {
    const std::int32_t position = argc > 1 ? std::atoi(argv[1]) : -1;
    std::mutex out;
    const WinAmpMessage& query = MessageOf(WinAmpRequest::GetPlayingTime);
    const auto window =
        MessageWindow::Create(std::string(kWinAmpClassName), [&](const WindowMessage& m) {
            std::string data = m.data;
            if (!data.empty() && data.back() == '\0')
                data.pop_back();
            const std::lock_guard lock(out);
            std::printf("%u %llu %lld %llu %s\n", m.msg, static_cast<unsigned long long>(m.wParam),
                        static_cast<long long>(m.lParam), static_cast<unsigned long long>(m.dwData),
                        data.c_str());
            std::fflush(stdout);
            return m.msg == query.msg && m.wParam == query.wParam && m.lParam == query.lParam
                       ? position
                       : 1;
        });
    if (!window) {
        std::fprintf(stderr, "another window of the player's class listens already\n");
        return 1;
    }
    {
        const std::lock_guard lock(out);
        std::printf("ready\n");
        std::fflush(stdout);
    }
    while (std::getchar() != EOF) {
    }
    return 0;
}
