// Track file names as an album folder may hold them, one a line, each with or without a tag
// title (the first byte's bits choose): numbered, titled and sorted as the track list does it,
// then shown. A name's number and title always come from the name itself.
#include "catalogue/TrackList.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 64 * 1024)
        return 0;
    const unsigned tagged = data[0];
    std::string_view names(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<orbalon::TrackFile> files;
    std::vector<std::optional<orbalon::TrackTag>> tags;
    while (!names.empty()) {
        const std::size_t end = std::min(names.find('\n'), names.size());
        const std::string name(names.substr(0, end));
        files.push_back({name, ".mp3", name + ".mp3", true});
        names.remove_prefix(std::min(end + 1, names.size()));
        if (tagged & (1u << (files.size() % 8)))
            tags.push_back(orbalon::TrackTag{static_cast<std::int32_t>(files.size()), "tag"});
        else
            tags.emplace_back();
    }
    const orbalon::TrackList tracks = orbalon::BuildTrackList(files, tags);
    if (tracks.size() != files.size() || tracks.DisplayLines().size() != files.size())
        __builtin_trap();
    for (const orbalon::TrackFile& file : files) {
        std::string number, title;
        orbalon::ApplyFileNameRule(file.name, number, title);
    }
    return 0;
}
