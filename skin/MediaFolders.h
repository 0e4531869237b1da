#pragma once

// The three buttons above the lyrics open the current artist's folders of slides, clips and
// other material in the file manager, or say that the folder is missing.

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

// Opens the folder through the shell when it exists, else shows the missing-folder message.
void OpenMediaFolder(ProgramStarter& starter, MediaFolder kind, std::string_view artistDir,
                     std::string_view folderName);

} // namespace orbalon
