#pragma once

// The files the benchmarks read: a tagged track as a real collection holds it, covers and a
// full texts.dat.

#include <cstddef>
#include <string>

namespace bench_fixtures {

// An ID3v2.3 tag as taggers write it: seven Windows-1251 text frames, a 100 KB picture frame and
// 2 KB of padding; then 100 KB of MPEG-1 Layer III frames and an ID3v1.1 tag: track number of
// trackCount.
std::string AlbumTrackFile(int track, int trackCount);
// Where the picture frame of that file ends: the padding begins there.
std::size_t AlbumTrackPictureEnd(int track, int trackCount);
// The same track without its picture and with a few frames of audio, for albums of thousands of
// tracks.
std::string SmallTrackFile(int track, int trackCount);

// A 1000 x 1000 JPEG cover, as most albums have.
const std::string& Cover1000();
// A photograph-like 3000 x 3000 JPEG cover: smooth colour ramps with fine texture over them.
const std::string& BigCover();

// A texts.dat of 65,536 lines: entries of two varied Cyrillic titles and a lyric of twenty lines.
std::string FullTextsDat();

} // namespace bench_fixtures
