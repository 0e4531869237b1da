// The album and track sorts against the bubble sorts they replaced: each line of the input is a
// number or year text; a line "?" stands for an album with no year.
#include "tests/catalogue/BubbleSorts.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string> Lines(std::string_view input) {
    std::vector<std::string> lines;
    while (!input.empty()) {
        const std::size_t end = std::min(input.find('\n'), input.size());
        const std::string_view line = input.substr(0, end);
        lines.push_back(line == "?" ? std::string(orbalon::kNoYear) : std::string(line));
        input.remove_prefix(std::min(end + 1, input.size()));
    }
    return lines;
}

void CheckTracks(const std::vector<std::string>& numbers, bool withExtensions) {
    orbalon::TrackList sorted = sort_reference::TracksNumbered(numbers, withExtensions);
    orbalon::TrackList reference = sorted;
    sorted.SortTracks();
    sort_reference::BubbleSortTracks(reference);
    if (sorted.TrackFiles != reference.TrackFiles ||
        sorted.TrackNumbers != reference.TrackNumbers ||
        sorted.TrackTitles != reference.TrackTitles ||
        sorted.TrackExtensions != reference.TrackExtensions)
        __builtin_trap();
}

void CheckAlbums(const std::vector<std::string>& years) {
    orbalon::AlbumIndex sorted = sort_reference::AlbumsDated(years);
    orbalon::AlbumIndex reference = sorted;
    sorted.SortAlbumsByYear();
    sort_reference::BubbleSortAlbumsByYear(reference);
    if (sorted.AlbumFolders != reference.AlbumFolders || sorted.AlbumYears != reference.AlbumYears)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The bubble sorts are quadratic: longer lists only slow the search down.
    constexpr std::size_t kMaxEntries = 2000;
    std::vector<std::string> texts =
        Lines(std::string_view(reinterpret_cast<const char*>(data), size));
    if (texts.size() > kMaxEntries)
        texts.resize(kMaxEntries);
    CheckTracks(texts, size % 2 == 0);
    CheckAlbums(texts);
    return 0;
}
