#pragma once

// A collection built to break a careless program: names a shell would take apart, names that are
// not UTF-8 or as long as a name can be, FIFOs and folders where files are expected, files that
// cannot be read, a sparse 4 GB file, a tag that claims 256 MB, link loops, and an artist and an
// album far larger than the catalogue's nominal limits.

#include "support/TempDir.h"

#include <string>
#include <vector>

namespace hostile {

// Names that a command interpreter, a quoting rule or a text decoder would change: quotes,
// $(...), backticks, a newline, a leading dash, bytes that are not UTF-8, a trailing backslash,
// and names of 255 bytes.
const std::vector<std::string>& HostileNames();
// The file name of a track called name: name + ".mp3", cut so that it fits 255 bytes.
std::string TrackFileName(const std::string& name);

// Artists of the collection, as their folders are named.
inline const std::string kOddArtist = "Странности";
inline const std::string kOddAlbum = "Всё сразу";
inline const std::string kManyAlbumsArtist = "Много альбомов";
inline const std::string kLongAlbumArtist = "Длинный альбом";
inline const std::string kLongAlbum = "Тысяча";
inline constexpr int kManyAlbums = 300;
inline constexpr int kLongAlbumTracks = 1000;

// The album of the hostile names whose own playlist is named after it.
const std::string& PlaylistAlbum();

struct HostileCollection {
    std::string root;                 // the collection root, "mp3" in the program folder
    std::vector<std::string> artists; // every artist folder that is listed, in no order
    std::string lockedTrack;          // the file without read permission
    bool lockedTrackReadable = false; // true when running as root: the lock does not hold
};

// Lays the collection out in program / "mp3", with a config.ini that shows the MP3 data and a
// texts.dat that is a FIFO. Every hostile name is an artist with one album of that name, which
// holds one track of every hostile name.
HostileCollection BuildHostileCollection(const testing_support::TempDir& program);

// The bytes this process has read through read-like calls so far (/proc/self/io "rchar").
unsigned long long BytesReadSoFar();

} // namespace hostile
