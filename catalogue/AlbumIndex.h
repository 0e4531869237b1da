#pragma once

// The album index of one artist: the album folders, their years, their order by year and the
// names the album chooser shows.

#include "util/CollectionRules.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbalon {

// The year text of an album whose year nobody knows.
inline constexpr std::string_view kNoYear = "Не указан";

// The albums folder inside an artist's folder when config.ini names none.
inline constexpr std::string_view kDefaultMusicDir = "Альбомы";

struct AlbumIndex {
    std::vector<std::string> AlbumFolders;   // folder names, sorted by year
    std::vector<std::string> AlbumYears;     // parallel to AlbumFolders
    std::vector<std::string> AlbumYearIndex; // the lines of albums.txt, as read
    std::string AlbumsDir; // the folder the album folders lie in, no "/" at its end

    // Dated albums ascending by year (equal years keep their listing order), then the undated
    // ones: under the classic rules in the reverse of their listing order, under the desktop
    // ones by name, as the folder lists them.
    void SortAlbumsByYear(CollectionRules rules = CollectionRules::Classic);
    // The album chooser's entries, parallel to AlbumFolders.
    std::vector<std::string> ChooserEntries() const;
};

// The folder that holds an artist's albums: ArtistDir + "/" + MusicDir, or the artist's folder
// itself when MusicDir is empty (the Artist/Album layout).
std::string AlbumsFolder(std::string_view artistDir, std::string_view musicDir);

// Where the artists' albums lie, as config.ini and the rules say.
struct AlbumsLayout {
    CollectionRules rules = CollectionRules::Classic;
    // config.ini's MUSIC value; nothing when it names none. Under the classic rules
    // kDefaultMusicDir then stands for it; under the desktop ones an artist folder that holds
    // kDefaultMusicDir keeps its albums there, and any other artist's own sub-folders are its
    // albums.
    std::optional<std::string> musicDir = std::nullopt;
    // The artist's media folders (video, slides, others): never albums when the albums sit in the
    // artist's folder itself. Compared without regard to case.
    std::vector<std::string> mediaDirs = {};
};

// The index of the artist's albums: every album folder (no cap on their number), years from
// albums.txt or the folder names, sorted by the layout's rules. A missing albums folder gives an
// empty index.
AlbumIndex BuildAlbumIndex(std::string_view artistDir, const AlbumsLayout& layout);

// The classic index for AlbumsFolder(artistDir, musicDir), config.ini naming musicDir.
AlbumIndex BuildAlbumIndex(std::string_view artistDir, std::string_view musicDir,
                           const std::vector<std::string_view>& mediaDirs = {});

// The lines of an albums.txt file's bytes.
std::vector<std::string> ReadAlbumYearIndex(std::string_view bytes);

// Looks album years up in albums.txt lines of the form name=year; built once per artist.
class AlbumYearLookup {
public:
    explicit AlbumYearLookup(const std::vector<std::string>& yearIndex);
    // The year of the first line whose name equals the folder's without regard to case, or the
    // year in the folder's name, or kNoYear.
    std::string YearOf(std::string_view folder) const;
    // The same, given the folder's FileNameKey.
    std::string YearOf(std::string_view folder, const std::string& folderKey) const;

private:
    // A name's key and its year lie one after the other in text_; an artist of thousands of
    // albums is looked up in a few hundred kilobytes rather than in a node and two strings each.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t keyStart = kNoKey;
        std::uint32_t keySize = 0;
        std::uint32_t yearSize = 0;
    };
    static constexpr std::uint32_t kNoKey = UINT32_MAX;

    std::size_t SlotOf(std::string_view key, std::size_t hash) const;

    std::string text_;
    std::vector<Slot> slots_; // open addressing, a power of two of them, at most 2/3 used
};

// The folder name without a year prefix such as "1985 - ", trimmed.
std::string AlbumDisplayName(std::string_view folder);
// What the album chooser shows for a folder: its display name, or "С кем ты?" for the one
// title a folder name cannot spell.
std::string AlbumChooserEntry(std::string_view folder);

// Whether the three media buttons show: the artist has a video, slides or others folder.
bool MediaButtonsVisible(std::string_view artistDir, std::string_view videoDir,
                         std::string_view imagesDir, std::string_view othersDir);

} // namespace orbalon
