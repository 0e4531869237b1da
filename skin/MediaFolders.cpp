/*
 * Splits opening a media folder into a look at the disk and an action on its result.
 * CheckMediaFolder does the part that may wait and returns a self-contained MediaFolderCheck;
 * OpenCheckedMediaFolder later needs only that record to open the folder or build the message.
 */
#include "skin/MediaFolders.h"

#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/Shell.h"

namespace orbalon {

namespace {

std::string_view MessageBeginning(MediaFolder kind) {
    switch (kind) {
    case MediaFolder::Slides:
        return "Папка с слайдами ";
    case MediaFolder::Clips:
        return "Папка с клипами ";
    case MediaFolder::Others:
        return "Папка с прочим ";
    }
    // Reached only by a value outside the enumerators; the message then starts at the quoted path.
    return {};
}

} // namespace

std::string MediaFolderPath(std::string_view artistDir, std::string_view folderName) {
    std::string path(artistDir);
    path += '/';
    path += folderName;
    return path;
}

std::string MissingMediaFolderMessage(MediaFolder kind, std::string_view path) {
    std::string message(MessageBeginning(kind));
    message += '"';
    message += path;
    message += "\" не обнаружена.";
    return message;
}

MediaFolderCheck CheckMediaFolder(MediaFolder kind, std::string_view artistDir,
                                  std::string_view folderName) {
    MediaFolderCheck check{kind, MediaFolderPath(artistDir, folderName), std::nullopt};
    // A folder that exists but cannot be resolved keeps the path asked for, so it is not reported
    // missing.
    if (DirectoryExists(check.path))
        check.found = ResolvePath(check.path).value_or(check.path);
    return check;
}

void OpenCheckedMediaFolder(ProgramStarter& starter, const MediaFolderCheck& check) {
    if (check.found)
        ShellOpenFoundFolder(starter, *check.found);
    else
        ShowMessageBox(MissingMediaFolderMessage(check.kind, check.path));
}

} // namespace orbalon
