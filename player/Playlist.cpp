/*
 * Keeps an index below the number of queued names whenever there are any, so lookups check only
 * for emptiness.
 */
#include "player/Playlist.h"

namespace orbalon {

std::optional<std::size_t> Playlist::current() const {
    if (entries_.empty())
        return std::nullopt;
    return current_;
}

std::string Playlist::currentName() const {
    return entries_.empty() ? std::string() : entries_[current_];
}

void Playlist::clear() {
    entries_.clear();
    // Lets the next append make its first name current.
    current_ = 0;
}

void Playlist::append(const std::vector<std::string>& names) {
    entries_.insert(entries_.end(), names.begin(), names.end());
}

bool Playlist::move(int step) {
    if (entries_.empty())
        return false;
    // Tested before the unsigned index changes: 0 cannot wrap, and 2 of three entries cannot
    // advance.
    if (step < 0 ? current_ == 0 : current_ + 1 >= entries_.size())
        return false;
    current_ = step < 0 ? current_ - 1 : current_ + 1;
    return true;
}

} // namespace orbalon
