#include "catalogue/Cover.h"

#include "catalogue/CoverDecoder.h"
#include "platform/FileSystem.h"

namespace orbalon {

namespace {

// Covers are photographs of a few megabytes at most.
constexpr std::size_t kMaxCoverFileBytes = 64 * 1024 * 1024;

} // namespace

std::optional<std::string> FindCoverFile(const FolderListing& album, std::string_view folder) {
    for (const std::string& name :
         {std::string(folder) + ".jpg", std::string("image.jpg"), std::string("Title.jpg")}) {
        if (album.FileNamed(name))
            return album.folder() + name;
    }
    const auto pictures = album.FilesWithExtension(".jpg");
    if (pictures.empty())
        return std::nullopt;
    return album.folder() + pictures.front();
}

std::optional<CoverPicture> LoadCover(const std::string& path, int width, int height) {
    const auto bytes = ReadFileBytes(path, kMaxCoverFileBytes);
    if (!bytes)
        return std::nullopt;
    return DecodeCover(*bytes, width, height);
}

} // namespace orbalon
