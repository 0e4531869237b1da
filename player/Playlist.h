#pragma once

// The player's playlist: the queued names and which of them is current. A plain value; the
// engine guards it.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace orbalon {

class Playlist {
public:
    const std::vector<std::string>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    // The current entry's index; nothing while the playlist is empty.
    std::optional<std::size_t> current() const;
    // The current entry's name; empty while the playlist is empty.
    std::string currentName() const;

    void clear();
    // Appends; an empty playlist's first entry becomes current.
    void append(const std::vector<std::string>& names);
    // Moves the current entry by step (+1 next, -1 previous). False, with nothing moved, when
    // that would leave the playlist.
    bool move(int step);

private:
    std::vector<std::string> entries_;
    std::size_t current_ = 0;
};

} // namespace orbalon
