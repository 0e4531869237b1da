#pragma once

// The files the benchmarks read: a tagged track as a real collection holds it, and a full
// texts.dat.

#include <string>

namespace bench_fixtures {

// An ID3v2.3 tag with seven Windows-1251 text frames and a 100 KB picture frame, 100 KB of
// MPEG-1 Layer III frames, and an ID3v1.1 tag: track number of trackCount.
std::string AlbumTrackFile(int track, int trackCount);

// A texts.dat of 65,536 lines: entries of two varied Cyrillic titles and a lyric of twenty lines.
std::string FullTextsDat();

} // namespace bench_fixtures
