// The click events of the three media-folder buttons.

#include "app/Main.h"
#include "skin/MediaFolders.h"

namespace orbalon {

void TForm1::xpButton1Click() {
    OpenMediaFolder(MediaFolder::Slides, TIni.ArtistDir, TIni.ImagesDir);
}

void TForm1::Button2Click() {
    OpenMediaFolder(MediaFolder::Clips, TIni.ArtistDir, TIni.VideoDir);
}

void TForm1::Button3Click() {
    OpenMediaFolder(MediaFolder::Others, TIni.ArtistDir, TIni.OthersDir);
}

} // namespace orbalon
