#pragma once

// What the demo collection holds: artists, albums, tracks and lyrics, all made up for it. The
// layout code writes this into folders and files; the tests read the folders back and compare.

#include "tools/make-demo/Id3Tags.h"

#include <optional>
#include <string_view>
#include <vector>

namespace orbalon::demo {

enum class TagStyle { Untagged, Id3v1Only, Id3v2AndId3v1 };

// Where the program is to find a track's lyrics.
enum class LyricsSource {
    None,         // nowhere: the lyrics box stays hidden
    FileByName,   // the lyrics folder, "<track file name>.txt"
    FileByNumber, // the lyrics folder, "<number text of the file name>.txt"
    TextsDat,     // an entry of texts.dat under the track's title
};

struct DemoTrack {
    std::string_view file;  // without ".mp3"; "NN - Title" where the name carries the number
    std::string_view title; // as tagged (untagged: as the file name gives it) and as shown
    int track;              // the number in the tags; the list is ordered by it
    LyricsSource lyricsSource;
    std::string_view lyrics;     // lines separated by "\n"
    std::string_view otherTitle; // a further title line of its texts.dat entry, or empty
};

struct DemoAlbum {
    std::string_view folder;
    std::string_view year;  // the year the album view is to show; empty when none is known
    std::string_view cover; // the file name of its cover picture in the album folder
    TagStyle tagStyle;
    TagCharset charset; // of its tags and its lyrics files
    bool stereo;
    int kilobitsPerSecond;
    bool playlist;       // carries a playlist.m3u, in an order of its own
    bool tagsTrackCount; // its ID3v2 track numbers read "n/count"
    std::vector<DemoTrack> tracks;
};

// An artist's albums.txt: its lines as written, in its code.
struct DemoYearList {
    TagCharset charset;
    std::vector<std::string_view> lines;
};

struct DemoArtist {
    std::string_view folder;
    std::vector<DemoAlbum> albums;
    std::optional<DemoYearList> yearList;
    bool mediaFolders; // slides, clips and other material
};

inline constexpr std::string_view kMusicDir = "Альбомы";
inline constexpr std::string_view kTextsDir = "Тексты";
inline constexpr std::string_view kImagesDir = "Слайды";
inline constexpr std::string_view kVideoDir = "Клипы";
inline constexpr std::string_view kOthersDir = "Прочее";

const std::vector<DemoArtist>& DemoArtists();

// The lyrics file name of a track whose lyrics are kept in a file.
std::string_view LyricsFileStem(const DemoTrack& track);

} // namespace orbalon::demo
