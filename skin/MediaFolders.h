#pragma once

// The three buttons above the lyrics open the current artist's folders of slides, clips and
// other material in the file manager, or say that the folder is missing.

#include <optional>
#include <string>
#include <string_view>

namespace orbalon {

class ProgramStarter;

enum class MediaFolder { Slides, Clips, Others };

// artistDir + "/" + folderName, nothing normalised: an empty name gives the artist's folder.
std::string MediaFolderPath(std::string_view artistDir, std::string_view folderName);

// The message for a missing folder: its kind's beginning, the path in double quotes and
// " не обнаружена.".
std::string MissingMediaFolderMessage(MediaFolder kind, std::string_view path);

// A media-folder button's look at its folder: the path asked for, and the folder's path as it is
// on disk when it exists.
struct MediaFolderCheck {
    MediaFolder kind = MediaFolder::Slides;
    std::string path;
    std::optional<std::string> found;
};

// Looks at the folder: this reads, and on a share that stops answering it waits.
MediaFolderCheck CheckMediaFolder(MediaFolder kind, std::string_view artistDir,
                                  std::string_view folderName);

// Opens the folder found through the shell, else shows the missing-folder message; it reads
// nothing.
void OpenCheckedMediaFolder(ProgramStarter& starter, const MediaFolderCheck& check);

} // namespace orbalon
