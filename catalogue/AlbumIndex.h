#pragma once

// The album index of one artist: the album folders, their years, their order by year and the
// names the album chooser shows.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orbalon {

// The year text of an album whose year nobody knows.
inline constexpr std::string_view kNoYear = "Не указан";

struct AlbumIndex {
    std::vector<std::string> AlbumFolders;   // folder names, sorted by year
    std::vector<std::string> AlbumYears;     // parallel to AlbumFolders
    std::vector<std::string> AlbumYearIndex; // the lines of albums.txt, as read

    void SwapAlbums(std::size_t a, std::size_t b);
    // Dated albums ascending by year (equal years keep their listing order), then the undated
    // ones in the reverse of their listing order.
    void SortAlbumsByYear();
    // The album chooser's entries, parallel to AlbumFolders.
    std::vector<std::string> ChooserEntries() const;
};

// The folder that holds an artist's albums: ArtistDir + "/" + MusicDir, or the artist's folder
// itself when MusicDir is empty (the Artist/Album layout).
std::string AlbumsFolder(std::string_view artistDir, std::string_view musicDir);

// The index for AlbumsFolder: every album folder (no cap on their number), years from albums.txt
// or the folder names, sorted. A missing albums folder gives an empty index. When the albums sit
// in the artist's folder itself, the media folders named in mediaDirs (compared without regard to
// case) are not albums.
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

private:
    std::unordered_map<std::string, std::string> yearByName_; // UpperCaseRus(name) -> year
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
