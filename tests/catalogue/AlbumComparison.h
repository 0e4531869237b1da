#pragma once

// The album view's reading against the reading it replaced: one file after the other, each of the
// two tag readers opening the file itself. Every list and text must come out the same.

#include "catalogue/AlbumReading.h"

#include <string>

namespace album_comparison {

inline const std::string kMusicDir = "Альбомы", kTextsDir = "Тексты";

// The old reading of a track's tag: the ID3v2 reader, then the ID3v1 reader, each opening the file.
std::optional<orbalon::TrackTag> ReadWithTwoOpens(const std::string& path);

// What one album shows, read the way it was read before.
struct SerialView {
    orbalon::TrackList tracks;
    std::optional<orbalon::CoverPicture> cover;
};
SerialView ReadSerially(const std::string& albumDir, const std::string& folder,
                        const orbalon::TrackTagReader& readTag);

orbalon::AlbumReading Read(const std::string& albumDir, const std::string& folder,
                           orbalon::TagReading reading,
                           const orbalon::TrackTagReader& readTag = orbalon::ReadTrackTag);

// Every list, the cover's pixels and each track's lyrics as the window would look them up.
void ExpectSameView(const orbalon::AlbumReading& got, const SerialView& want,
                    const std::string& albumDir);

// Every album of every artist under the collection root, both ways of reading against the old.
// Returns the number of albums compared.
int ExpectEveryAlbumAsSerial(const std::string& root);

} // namespace album_comparison
