#include "catalogue/Cover.h"

#include "catalogue/CoverDecoder.h"
#include "platform/FileSystem.h"

namespace orbalon {

namespace {

// Covers are photographs of a few megabytes at most.
constexpr std::size_t kMaxCoverFileBytes = 64 * 1024 * 1024;

} // namespace

std::optional<std::string> FindCoverFile(std::string_view albumDir, std::string_view folder) {
    const std::string dir(albumDir);
    for (const std::string& name :
         {std::string(folder) + ".jpg", std::string("image.jpg"), std::string("Title.jpg")}) {
        if (FileExists(dir + name))
            return dir + name;
    }
    const auto pictures = ListFilesWithExtension(dir, ".jpg");
    if (pictures.empty())
        return std::nullopt;
    return dir + pictures.front();
}

std::optional<CoverPicture> LoadCover(const std::string& path, int width, int height) {
    const auto bytes = ReadFileBytes(path, kMaxCoverFileBytes);
    if (!bytes)
        return std::nullopt;
    return DecodeCover(*bytes, width, height);
}

} // namespace orbalon
