#pragma once

// The sorts the album index and the track list were first written with: bubble sorts over the
// parallel lists, each step swapping two neighbours in every list. They stay here only as the
// reference whose order the album index and the track list must give exactly.

#include "catalogue/AlbumIndex.h"
#include "catalogue/CatalogueText.h"
#include "catalogue/TrackList.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace sort_reference {

// The number sort of the tracks: a pass per bound from the second last down to the first, each
// swapping neighbours whose first number is the greater.
inline void BubbleSortTracks(orbalon::TrackList& tracks) {
    const std::size_t count = tracks.size();
    if (count < 2)
        return;
    for (std::size_t bound = count - 1; bound-- > 0;) {
        for (std::size_t g = 0; g <= bound; ++g) {
            if (orbalon::NumberForSorting(tracks.TrackNumbers[g]) <=
                orbalon::NumberForSorting(tracks.TrackNumbers[g + 1]))
                continue;
            std::swap(tracks.TrackFiles[g], tracks.TrackFiles[g + 1]);
            std::swap(tracks.TrackTitles[g], tracks.TrackTitles[g + 1]);
            std::swap(tracks.TrackNumbers[g], tracks.TrackNumbers[g + 1]);
            if (!tracks.TrackExtensions.empty())
                std::swap(tracks.TrackExtensions[g], tracks.TrackExtensions[g + 1]);
        }
    }
}

// The year sort of the albums: an undated album always moves on; a dated one moves past a
// later dated one with a smaller number.
inline void BubbleSortAlbumsByYear(orbalon::AlbumIndex& index) {
    const std::size_t count = index.AlbumFolders.size();
    if (count < 2)
        return;
    const auto& years = index.AlbumYears;
    for (std::size_t bound = count - 1; bound-- > 0;) {
        for (std::size_t i = 0; i <= bound; ++i) {
            const bool swap =
                years[i] == orbalon::kNoYear ||
                (years[i + 1] != orbalon::kNoYear &&
                 orbalon::NumberForSorting(years[i]) > orbalon::NumberForSorting(years[i + 1]));
            if (!swap)
                continue;
            std::swap(index.AlbumYears[i], index.AlbumYears[i + 1]);
            std::swap(index.AlbumFolders[i], index.AlbumFolders[i + 1]);
        }
    }
}

// Tracks with these number texts, each file, title and extension telling which entry it was.
inline orbalon::TrackList TracksNumbered(const std::vector<std::string>& numbers,
                                         bool withExtensions) {
    orbalon::TrackList tracks;
    tracks.TrackNumbers = numbers;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        tracks.TrackFiles.push_back("file " + std::to_string(i));
        tracks.TrackTitles.push_back("title " + std::to_string(i));
        if (withExtensions)
            tracks.TrackExtensions.push_back("." + std::to_string(i));
    }
    return tracks;
}

// Albums with these year texts, in listing order, each folder telling which entry it was.
inline orbalon::AlbumIndex AlbumsDated(const std::vector<std::string>& years) {
    orbalon::AlbumIndex index;
    index.AlbumYears = years;
    for (std::size_t i = 0; i < years.size(); ++i)
        index.AlbumFolders.push_back("album " + std::to_string(1000 + i));
    return index;
}

} // namespace sort_reference
