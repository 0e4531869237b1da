#include "catalogue/TrackList.h"

#include "catalogue/CatalogueText.h"
#include "platform/FileSystem.h"
#include "util/ExtSys.h"
#include "util/Numbers.h"
#include "util/Parallel.h"
#include "util/ParallelLists.h"
#include "util/Strings.h"
#include "util/TextCodec.h"

#include <array>
#include <utility>

namespace orbalon {

namespace {

constexpr std::string_view kTrackExtension = ".mp3";
// Beside kTrackExtension under the desktop rules.
constexpr std::array<std::string_view, 3> kDesktopTrackExtensions = {".flac", ".ogg", ".opus"};

// The length of the name's track extension (with its dot), 0 when it has none of the rules'.
std::size_t TrackExtensionSize(std::string_view name, CollectionRules rules) {
    const auto endsIn = [name](std::string_view ext) {
        return name.size() >= ext.size() &&
               FileNameKey(name.substr(name.size() - ext.size())) == FileNameKey(ext);
    };
    if (endsIn(kTrackExtension))
        return kTrackExtension.size();
    if (rules == CollectionRules::Desktop) {
        for (const std::string_view ext : kDesktopTrackExtensions) {
            if (endsIn(ext))
                return ext.size();
        }
    }
    return 0;
}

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

std::string TrackList::TrackFileName(std::size_t i) const {
    return TrackFiles[i] +
           (TrackExtensions.empty() ? std::string(kTrackExtension) : TrackExtensions[i]);
}

void TrackList::SortTracks() {
    // The numbers' values, worked out once rather than at each of their comparisons.
    std::vector<std::int32_t> values;
    values.reserve(size());
    for (const auto& number : TrackNumbers)
        values.push_back(NumberForSorting(number));
    const auto order = StableOrder(
        values.size(), [&values](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    ApplyOrder(order, TrackFiles, TrackTitles, TrackNumbers);
    if (!TrackExtensions.empty())
        ApplyOrder(order, TrackExtensions);
}

std::vector<std::string> TrackList::DisplayLines() const {
    std::vector<std::string> lines;
    lines.reserve(size());
    for (std::size_t j = 0; j < size(); ++j)
        lines.push_back(TrackDisplayLine(j, TrackTitles[j]));
    return lines;
}

bool NamedLikeTrack(std::string_view name, CollectionRules rules) {
    return !name.starts_with('.') && TrackExtensionSize(name, rules) != 0;
}

std::vector<TrackFile> ScanTrackFiles(const FolderListing& album, CollectionRules rules) {
    std::vector<TrackFile> files;
    for (const auto& entry : album.entries()) {
        if (entry.kind != EntryKind::File && entry.kind != EntryKind::Unexamined)
            continue;
        if (!NamedLikeTrack(entry.name, rules))
            continue;
        const std::size_t stem = entry.name.size() - TrackExtensionSize(entry.name, rules);
        files.push_back({entry.name.substr(0, stem),
                         rules == CollectionRules::Classic ? std::string(kTrackExtension)
                                                           : entry.name.substr(stem),
                         entry.name, entry.kind == EntryKind::File});
    }
    return files;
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

std::string TrackFilePath(const FolderListing& album, const TrackFile& file) {
    std::string path;
    path.reserve(album.folder().size() + file.name.size() + file.extension.size());
    // Appended, then returned by name: returning the reference append gives would copy it.
    path.append(album.folder()).append(file.name).append(file.extension);
    return path;
}

namespace {

// Whether the path the track is read by names its entry in the listing as it stands: under the
// classic rules the path ends in ".mp3" whatever the entry's letter case.
bool IsListedName(const TrackFile& file) {
    return file.entry.size() == file.name.size() + file.extension.size() &&
           file.entry.starts_with(file.name) && file.entry.ends_with(file.extension);
}

} // namespace

// A tag read means the reader opened a plain file; an untagged entry no look has typed yet is
// looked at after its read, when a share has the answer at hand.
TrackFileRead ReadTrackFile(const FolderListing& album, const TrackFile& file,
                            const TrackTagReader& readTag) {
    // The tag lands in the read as the reader returns it, its texts never moved.
    TrackFileRead read{readTag({TrackFilePath(album, file), file.typed && IsListedName(file)})};
    if (!file.typed && !read.tag)
        read.isFile = ExamineEntry(album.folder() + file.entry) == EntryKind::File;
    return read;
}

std::vector<std::optional<TrackTag>> KeepTrackFiles(std::vector<TrackFile>& files,
                                                    std::vector<TrackFileRead> reads) {
    std::vector<std::optional<TrackTag>> tags;
    tags.reserve(files.size());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!reads[i].isFile)
            continue;
        if (kept != i)
            files[kept] = std::move(files[i]);
        tags.push_back(std::move(reads[i].tag));
        ++kept;
    }
    files.resize(kept);
    return tags;
}

std::vector<std::optional<TrackTag>> ReadTrackFileTags(const FolderListing& album,
                                                       std::vector<TrackFile>& files,
                                                       const TrackTagReader& readTag,
                                                       std::size_t inFlight) {
    std::vector<TrackFileRead> reads(files.size());
    ForEachIndexInParallel(files.size(), inFlight, [&](std::size_t i) {
        reads[i] = ReadTrackFile(album, files[i], readTag);
    });
    return KeepTrackFiles(files, std::move(reads));
}

TrackList BuildTrackList(std::vector<TrackFile> files,
                         const std::vector<std::optional<TrackTag>>& tags, CollectionRules rules) {
    TrackList tracks;
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::string number = std::to_string(i + 1);
        std::string title;
        TakeTag(tags[i], number, title);
        // The file name is outside text where it gives a number or a title.
        ApplyFileNameRule(DecodeText(files[i].name), number, title);
        tracks.TrackFiles.push_back(std::move(files[i].name));
        if (rules == CollectionRules::Desktop)
            tracks.TrackExtensions.push_back(std::move(files[i].extension));
        tracks.TrackNumbers.push_back(std::move(number));
        tracks.TrackTitles.push_back(std::move(title));
    }
    tracks.SortTracks();
    return tracks;
}

TrackList BuildTrackList(const FolderListing& album, const TrackTagReader& readTag,
                         CollectionRules rules) {
    std::vector<TrackFile> files = ScanTrackFiles(album, rules);
    const auto tags = ReadTrackFileTags(album, files, readTag, 1);
    return BuildTrackList(std::move(files), tags, rules);
}

std::string TrackDisplayLine(std::size_t position, std::string_view title) {
    std::string line = std::to_string(position + 1) + ".   ";
    if (position < 9)
        line += "  ";
    line += title;
    return line;
}

} // namespace orbalon
