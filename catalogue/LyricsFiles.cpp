#include "catalogue/LyricsFiles.h"

#include "catalogue/CatalogueText.h"
#include "platform/FileSystem.h"
#include "util/TextCodec.h"

namespace orbalon {

namespace {

// The lyrics of one song run to a few kilobytes.
constexpr std::size_t kMaxLyricsFileBytes = 4 * 1024 * 1024;

} // namespace

std::vector<std::string> LyricsFileCandidates(std::string_view albumDir, std::string_view textsDir,
                                              std::string_view trackFile,
                                              std::string_view trackNumber) {
    const std::string folder = std::string(albumDir) + std::string(textsDir) + "/";
    const std::string byFile = folder + std::string(trackFile);
    const std::string byNumber = folder + std::string(trackNumber);
    return {byFile + ".txt", byNumber + ".txt", byFile, byNumber};
}

std::optional<std::vector<std::string>> LoadLyricsFile(const std::vector<std::string>& candidates) {
    for (const auto& path : candidates) {
        if (!FileExists(path))
            continue;
        const auto bytes = ReadFileBytes(path, kMaxLyricsFileBytes);
        return bytes ? SplitLines(DecodeText(*bytes)) : std::vector<std::string>{};
    }
    return std::nullopt;
}

} // namespace orbalon
