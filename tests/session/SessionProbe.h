#pragma once

// The tests' view of a session: the records they set up or look at, and the steps of the play
// commands they run alone. The session grants it access; the program never uses it.

#include "session/Session.h"

#include <optional>
#include <string>

namespace orbalon {

class SessionProbe {
public:
    explicit SessionProbe(Session& s)
        : session(s), TIni{s.TIni.WinAmpExe, s.TIni.ImagesDir, s.TIni.ShowMP3Info, s.ArtistDir,
                           s.AlbumDir},
          WinAmp(s.Player->WinAmp), AddMode(s.Play.AddMode),
          QueueCheckedOnly(s.Queue.QueueCheckedOnly), QueueAppend(s.Queue.QueueAppend),
          HoverIndex(s.Strip.HoverIndex), HintShown(s.Strip.HintShown) {}

    // The settings the tests set or look at, and the folders shown.
    struct Settings {
        std::string& WinAmpExe;
        std::string& ImagesDir;
        bool& ShowMP3Info;
        std::string& ArtistDir;
        std::string& AlbumDir;
    };

    Session& session;
    Settings TIni;
    TWinAmpControl& WinAmp;
    bool& AddMode;
    bool& QueueCheckedOnly;
    const bool& QueueAppend;
    const std::uint8_t& HoverIndex;
    const bool& HintShown;

    WorkerPool& Reads() { return session.reads_; }
    // With the player driven on the session's own thread, each step is done when it returns.
    bool WinAmpFound() {
        WinAmp.GoFindWinAmp();
        return WinAmp.FoundWinAmp;
    }
    void AddToWinAmp(const std::string& fileName) {
        session.AddToWinAmp(fileName);
        session.ArrivedReads();
    }
    void PlayAlbumPlaylist(const std::string& path) {
        session.PlayAlbumPlaylist(path, AddMode);
        session.ArrivedReads();
    }
    std::optional<std::string> TrackPath(int index) const { return session.TrackPath(index); }
};

} // namespace orbalon
