// The two ways a file reaches the player: on its command line through the shell, which also
// starts it, or as an added-file message to its running window.

#include "app/Main.h"
#include "platform/Shell.h"
#include "playback/PlayModes.h"
#include "playback/WinAmp.h"

namespace orbalon {

// Show state "minimised" (6) where the platform has show states; the player here has no window.
// The shell's result is not looked at: a wrong WinAmpExe fails silently.
void TForm1::OpenInWinAmp(const std::string& fileName) {
    ShellExecuteProgram(TIni.WinAmpExe, OpenParameters(fileName));
}

// Without a running player the shell starts one with the file added (show state 0: hidden).
void TForm1::AddToWinAmp(const std::string& fileName) {
    if (WinAmpFound())
        WinAmp->AddFileToPlayList(fileName);
    else
        ShellExecuteProgram(TIni.WinAmpExe, AddParameters(fileName));
}

// Searched anew for every command: the player may have been closed or started since.
bool TForm1::WinAmpFound() {
    WinAmp->GoFindWinAmp();
    return WinAmp->FoundWinAmp;
}

// The track list and TrackFiles are filled together; at() turns a broken pairing into an error
// the window shows instead of a read past the end.
std::string TForm1::TrackPath(int index) const {
    return TIni.AlbumDir + TrackFiles->at(static_cast<std::size_t>(index)) + ".mp3";
}

} // namespace orbalon
