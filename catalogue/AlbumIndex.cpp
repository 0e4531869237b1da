#include "catalogue/AlbumIndex.h"

#include "catalogue/CatalogueText.h"
#include "catalogue/FolderScan.h"
#include "platform/FileSystem.h"
#include "util/ExtSys.h"
#include "util/Numbers.h"
#include "util/ParallelLists.h"
#include "util/Strings.h"
#include "util/TextCodec.h"

#include <algorithm>

namespace orbalon {

namespace {

// albums.txt holds one short line per album; anything larger is not such a file.
constexpr std::size_t kMaxAlbumsTxtBytes = 4 * 1024 * 1024;

// A folder name such as "1985 - Title" or "1980-Title" carries its year in its first four
// characters: the first "-" stands at position 4, 5 or 6 and those characters lead with a
// number above 0. The position of that "-", or 0 when the name has no year prefix.
std::size_t YearPrefixDash(std::string_view folder) {
    const std::size_t dash = CharPos("-", folder);
    if (dash < 4 || dash > 6 || LeadingNumber(LeftPart(folder, 4)) <= 0)
        return 0;
    return dash;
}

std::string YearFromName(std::string_view folder) {
    if (YearPrefixDash(folder) == 0)
        return std::string(kNoYear);
    return LeftPart(folder, 4);
}

// What the sort compares of a year, worked out once rather than at each of its comparisons.
struct SortKey {
    bool undated;
    std::int32_t value;
};

SortKey SortKeyOf(const std::string& year) {
    return {year == kNoYear, NumberForSorting(year)};
}

// Whether DirectoryExists would find the folder name in the listed folder. The listing answers
// when the exact name is there or no name like it is; a path, a hidden name or a look-alike in
// another letter case go to DirectoryExists, which alone sees entries the listing passes over.
bool HasFolder(const FolderListing& listing, std::string_view name) {
    const auto direct = [&] { return DirectoryExists(listing.folder() + "/" + std::string(name)); };
    if (name.empty() || name.starts_with('.') || name.find('/') != std::string_view::npos)
        return direct();
    const FolderEntry* entry = listing.EntryNamed(name);
    if (entry == nullptr)
        return false;
    return entry->name == name ? entry->kind == EntryKind::Folder : direct();
}

bool IsMediaFolder(std::string_view folderKey, const std::vector<std::string>& mediaDirs) {
    return std::any_of(mediaDirs.begin(), mediaDirs.end(), [&](const std::string& media) {
        return !media.empty() && folderKey == UpperCaseRus(media);
    });
}

// The index of the album folders of a listing: the albums folder, or the artist's own folder
// (inArtistFolder), where the media folders are no albums.
AlbumIndex IndexOfListing(const FolderListing& albums, bool inArtistFolder,
                          const AlbumsLayout& layout) {
    AlbumIndex index;
    index.AlbumsDir = albums.folder();
    // The listing tells whether albums.txt is there at all: on a share, looking for a missing
    // file under every letter case costs several requests.
    const auto yearFile = albums.FileNamed("albums.txt");
    const auto bytes = yearFile
                           ? ReadFileBytes(index.AlbumsDir + "/" + *yearFile, kMaxAlbumsTxtBytes)
                           : std::nullopt;
    if (bytes)
        index.AlbumYearIndex = ReadAlbumYearIndex(*bytes);
    const AlbumYearLookup years(index.AlbumYearIndex);
    // The listing's keys of the names are those the year lookup and the media folders compare.
    const auto& entries = albums.entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string& key = albums.keys()[i];
        if (!IsSubFolder(entries[i]) || (inArtistFolder && IsMediaFolder(key, layout.mediaDirs)))
            continue;
        index.AlbumFolders.push_back(entries[i].name);
        index.AlbumYears.push_back(years.YearOf(entries[i].name, key));
    }
    index.SortAlbumsByYear(layout.rules);
    return index;
}

} // namespace

void AlbumIndex::SortAlbumsByYear(CollectionRules rules) {
    std::vector<SortKey> keys;
    keys.reserve(AlbumYears.size());
    for (const auto& year : AlbumYears)
        keys.push_back(SortKeyOf(year));
    std::vector<std::string> names; // the listing's compare form, for undated albums by name
    if (rules == CollectionRules::Desktop) {
        names.reserve(AlbumFolders.size());
        for (const auto& folder : AlbumFolders)
            names.push_back(FileNameKey(folder));
    }
    const auto undatedBefore = [&](std::size_t a, std::size_t b) {
        if (rules == CollectionRules::Classic)
            return a > b; // each pass of the classic sort carries the first undated to its end
        return names[a] != names[b] ? names[a] < names[b] : AlbumFolders[a] < AlbumFolders[b];
    };
    const auto order = StableOrder(keys.size(), [&](std::size_t a, std::size_t b) {
        if (keys[a].undated != keys[b].undated)
            return keys[b].undated;
        if (keys[a].undated)
            return undatedBefore(a, b);
        return keys[a].value < keys[b].value;
    });
    ApplyOrder(order, AlbumFolders, AlbumYears);
}

std::vector<std::string> AlbumIndex::ChooserEntries() const {
    std::vector<std::string> entries;
    entries.reserve(AlbumFolders.size());
    // A folder name is outside text: the chooser shows it decoded.
    for (const auto& folder : AlbumFolders)
        entries.push_back(AlbumChooserEntry(DecodeText(folder)));
    return entries;
}

std::vector<std::string> ReadAlbumYearIndex(std::string_view bytes) {
    return SplitLines(DecodeText(bytes));
}

AlbumYearLookup::AlbumYearLookup(const std::vector<std::string>& yearIndex) {
    std::size_t capacity = 4;
    while (capacity * 2 < yearIndex.size() * 3)
        capacity *= 2;
    slots_.resize(capacity);
    for (const auto& line : yearIndex) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const auto keyStart = static_cast<std::uint32_t>(text_.size());
        text_.append(line, 0, eq);
        UpperCaseRusInPlace(text_, keyStart);
        const std::string_view key = std::string_view(text_).substr(keyStart);
        const std::size_t hash = std::hash<std::string_view>{}(key);
        Slot& slot = slots_[SlotOf(key, hash)];
        if (slot.keyStart != kNoKey) {
            text_.resize(keyStart); // a later line of a name already read does not count
            continue;
        }
        slot = {static_cast<std::uint32_t>(hash), keyStart, static_cast<std::uint32_t>(key.size()),
                static_cast<std::uint32_t>(line.size() - eq - 1)};
        text_.append(line, eq + 1);
    }
}

// The slot that holds the key, or the empty one where it would go.
std::size_t AlbumYearLookup::SlotOf(std::string_view key, std::size_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        if (slot.keyStart == kNoKey ||
            (slot.hash == static_cast<std::uint32_t>(hash) &&
             std::string_view(text_).substr(slot.keyStart, slot.keySize) == key))
            return at;
    }
}

std::string AlbumYearLookup::YearOf(std::string_view folder) const {
    // albums.txt is decoded text; the folder's name may be Windows-1251 bytes.
    return YearOf(folder, FileNameKey(folder));
}

std::string AlbumYearLookup::YearOf(std::string_view folder, const std::string& folderKey) const {
    const Slot& slot = slots_[SlotOf(folderKey, std::hash<std::string_view>{}(folderKey))];
    if (slot.keyStart != kNoKey && slot.yearSize > 0)
        return text_.substr(slot.keyStart + slot.keySize, slot.yearSize);
    return YearFromName(folder);
}

std::string AlbumsFolder(std::string_view artistDir, std::string_view musicDir) {
    if (musicDir.empty())
        return std::string(artistDir);
    return std::string(artistDir) + "/" + std::string(musicDir);
}

AlbumIndex BuildAlbumIndex(std::string_view artistDir, const AlbumsLayout& layout) {
    if (layout.rules == CollectionRules::Desktop && !layout.musicDir) {
        // One listing of the artist's folder tells the layout and, without an albums folder,
        // gives the albums themselves.
        const FolderListing artist(artistDir);
        if (!HasFolder(artist, kDefaultMusicDir))
            return IndexOfListing(artist, true, layout);
        return IndexOfListing(FolderListing(AlbumsFolder(artistDir, kDefaultMusicDir)), false,
                              layout);
    }
    const std::string musicDir = layout.musicDir.value_or(std::string(kDefaultMusicDir));
    return IndexOfListing(FolderListing(AlbumsFolder(artistDir, musicDir)), musicDir.empty(),
                          layout);
}

AlbumIndex BuildAlbumIndex(std::string_view artistDir, std::string_view musicDir,
                           const std::vector<std::string_view>& mediaDirs) {
    return BuildAlbumIndex(artistDir,
                           {CollectionRules::Classic, std::string(musicDir),
                            std::vector<std::string>(mediaDirs.begin(), mediaDirs.end())});
}

std::string AlbumDisplayName(std::string_view folder) {
    return Trim(CharsAfter(folder, YearPrefixDash(folder)));
}

std::string AlbumChooserEntry(std::string_view folder) {
    constexpr std::string_view kWithWhomKey = "С КЕМ ТЫ";
    std::string name = AlbumDisplayName(folder);
    // A capital takes the bytes of its small letter: only a name of the key's length can match.
    if (name.size() == kWithWhomKey.size() && UpperCaseRus(name) == kWithWhomKey)
        return "С кем ты?";
    return name;
}

bool MediaButtonsVisible(std::string_view artistDir, std::string_view videoDir,
                         std::string_view imagesDir, std::string_view othersDir) {
    // One listing of the artist folder answers for the three: on a share a missing folder looked
    // for under every letter case costs several requests.
    const FolderListing artist(artistDir);
    for (const std::string_view dir : {videoDir, imagesDir, othersDir}) {
        if (HasFolder(artist, dir))
            return true;
    }
    return false;
}

} // namespace orbalon
