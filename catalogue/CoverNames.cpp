#include "catalogue/CoverNames.h"

#include "platform/FileSystem.h"

#include <array>
#include <string>

namespace orbalon {

namespace {

constexpr std::array<std::string_view, 3> kPictureExtensions = {".JPG", ".JPEG", ".PNG"};
// After the folder's own name, in order of preference, upper-cased as FileNameKey gives them.
constexpr std::array<std::string_view, 6> kCoverNames = {"IMAGE",  "TITLE", "COVER",
                                                         "FOLDER", "FRONT", "ALBUM"};
static_assert(kAnyPictureRank == 1 + kCoverNames.size());

// The name without its picture extension; nothing when it has none.
std::optional<std::string> PictureStem(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return std::nullopt;
    const std::string extension = FileNameKey(name.substr(dot));
    for (const std::string_view picture : kPictureExtensions) {
        if (extension == picture)
            return FileNameKey(name.substr(0, dot));
    }
    return std::nullopt;
}

} // namespace

std::optional<std::size_t> CoverNameRank(std::string_view name, std::string_view folder) {
    const auto stem = PictureStem(name);
    if (!stem)
        return std::nullopt;
    if (*stem == FileNameKey(folder))
        return 0;
    for (std::size_t i = 0; i < kCoverNames.size(); ++i) {
        if (*stem == kCoverNames[i])
            return i + 1;
    }
    return kAnyPictureRank;
}

} // namespace orbalon
