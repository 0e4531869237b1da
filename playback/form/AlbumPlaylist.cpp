// The whole-album command: an album's own playlist when it has one, else every track through the
// queue.

#include "app/Main.h"
#include "platform/FileSystem.h"
#include "playback/Playlists.h"

#include <QComboBox>
#include <optional>

namespace orbalon {

// A playlist found is handed over as it is, even one that holds nothing playable: there is no
// falling back to the track list once a candidate exists.
void TForm1::SpeedButton2Click() {
    QueueCheckedOnly = false;
    if (const std::optional<std::string> playlist =
            FindAlbumPlaylist(TIni.AlbumDir, AlbumBox->currentText().toStdString())) {
        PlayAlbumPlaylist(*playlist);
        return;
    }
    StartTrackQueue();
}

// The player reads the playlist itself: appending its entries in add mode, else replacing its
// playlist with them and playing.
void TForm1::PlayAlbumPlaylist(const std::string& path) {
    if (!FileExists(path))
        return;
    if (AddMode)
        AddToWinAmp(path);
    else
        OpenInWinAmp(path);
}

} // namespace orbalon
