#include "catalogue/TrackList.h"

#include "catalogue/CatalogueText.h"
#include "platform/FileSystem.h"
#include "util/ExtSys.h"
#include "util/Numbers.h"
#include "util/Strings.h"
#include "util/TextCodec.h"

#include <utility>

namespace orbalon {

namespace {

constexpr std::string_view kTrackExtension = ".mp3";

// A name like "01 - Intro", "5-Song" or "0-Song": its first "-" at position 2 to 4 and a number
// in front of it (or a leading zero, so that "0-Song" counts and "A-ha - Take" does not).
bool IsNumberLike(std::string_view fileName, std::size_t dash, std::int32_t number) {
    if (dash < 2 || dash > 4)
        return false;
    return number != 0 || fileName.starts_with('0');
}

void TakeTag(const std::optional<TrackTag>& tag, std::string& number, std::string& title) {
    if (!tag)
        return;
    if (tag->number != 0)
        number = std::to_string(tag->number);
    title = tag->title;
}

} // namespace

void TrackList::SwapTracks(std::size_t a, std::size_t b) {
    std::swap(TrackFiles[a], TrackFiles[b]);
    std::swap(TrackTitles[a], TrackTitles[b]);
    std::swap(TrackNumbers[a], TrackNumbers[b]);
}

void TrackList::SortTracks() {
    const std::size_t count = size();
    if (count < 2)
        return;
    // The numbers' values, worked out once rather than at each of their many comparisons.
    std::vector<std::int32_t> values;
    values.reserve(count);
    for (const auto& number : TrackNumbers)
        values.push_back(NumberForSorting(number));
    for (std::size_t bound = count - 1; bound-- > 0;) {
        for (std::size_t g = 0; g <= bound; ++g) {
            if (values[g] > values[g + 1]) {
                SwapTracks(g, g + 1);
                std::swap(values[g], values[g + 1]);
            }
        }
    }
}

std::vector<std::string> TrackList::DisplayLines() const {
    std::vector<std::string> lines;
    lines.reserve(size());
    for (std::size_t j = 0; j < size(); ++j)
        lines.push_back(TrackDisplayLine(j, TrackTitles[j]));
    return lines;
}

std::vector<std::string> ScanTrackFiles(const FolderListing& album) {
    std::vector<std::string> names;
    for (auto& file : album.FilesWithExtension(kTrackExtension)) {
        if (!file.starts_with('.'))
            names.push_back(file.substr(0, file.size() - kTrackExtension.size()));
    }
    return names;
}

void ApplyFileNameRule(std::string_view fileName, std::string& number, std::string& title) {
    const std::size_t dash = CharPos("-", fileName);
    const std::string trimmed = Trim(fileName);
    bool numberLike = false;
    if (dash != 0) {
        const std::int32_t leading = LeadingNumber(trimmed);
        numberLike = IsNumberLike(fileName, dash, leading);
        number = numberLike ? Trim(LeftPart(trimmed, static_cast<std::int32_t>(dash) - 1))
                            : std::to_string(leading);
    }
    if (title.empty())
        title = numberLike ? Trim(CharsAfter(trimmed, dash)) : std::string(fileName);
}

std::string TrackFilePath(const FolderListing& album, std::string_view trackFile) {
    return album.folder() + std::string(trackFile) + std::string(kTrackExtension);
}

TrackList BuildTrackList(std::vector<std::string> trackFiles,
                         const std::vector<std::optional<TrackTag>>& tags) {
    TrackList tracks;
    tracks.TrackFiles = std::move(trackFiles);
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        std::string number = std::to_string(i + 1);
        std::string title;
        TakeTag(tags[i], number, title);
        // The file name is outside text where it gives a number or a title.
        ApplyFileNameRule(DecodeText(tracks.TrackFiles[i]), number, title);
        tracks.TrackNumbers.push_back(std::move(number));
        tracks.TrackTitles.push_back(std::move(title));
    }
    tracks.SortTracks();
    return tracks;
}

TrackList BuildTrackList(const FolderListing& album, const TrackTagReader& readTag) {
    std::vector<std::string> files = ScanTrackFiles(album);
    std::vector<std::optional<TrackTag>> tags;
    tags.reserve(files.size());
    for (const auto& file : files)
        tags.push_back(readTag(TrackFilePath(album, file)));
    return BuildTrackList(std::move(files), tags);
}

std::string TrackDisplayLine(std::size_t position, std::string_view title) {
    std::string line = std::to_string(position + 1) + ".   ";
    if (position < 9)
        line += "  ";
    line += title;
    return line;
}

} // namespace orbalon
