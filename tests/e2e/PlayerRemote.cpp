// A remote for the running player, for scripts: "position" prints the playing position in
// milliseconds (-1 when nothing plays or no player runs), "pause" pauses or resumes it, "stop"
// stops it, "close" closes it, "add FILE" adds FILE to its playlist.

#include "playback/WinAmp.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const bool adding = argc == 3 && std::strcmp(argv[1], "add") == 0;
    if (argc != 2 && !adding) {
        std::fprintf(stderr, "usage: %s position|pause|stop|close|add FILE\n", argv[0]);
        return 2;
    }
    orbalon::TWinAmpControl player;
    player.GoFindWinAmp();
    if (adding) {
        player.AddFileToPlayList(argv[2]);
        return 0;
    }
    if (std::strcmp(argv[1], "position") == 0) {
        std::printf("%d\n", player.GetPlayingTime());
        return 0;
    }
    if (std::strcmp(argv[1], "pause") == 0) {
        player.Pause();
        return 0;
    }
    if (std::strcmp(argv[1], "stop") == 0) {
        player.Stop();
        return 0;
    }
    if (std::strcmp(argv[1], "close") == 0) {
        player.CloseWinAmp();
        return 0;
    }
    std::fprintf(stderr, "unknown command: %s\n", argv[1]);
    return 2;
}
