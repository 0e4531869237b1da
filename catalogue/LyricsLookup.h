#pragma once

// The program's own lyrics collection texts.dat and the lookup of a track's lyrics in it by
// title.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orbalon {

struct LyricsMatch {
    bool matched = false;           // some title line matched
    std::vector<std::string> lines; // the lyric of the first matching entry
};

// texts.dat: entries of title lines, a "*" line, the lyric's lines and an "@" line.
class LyricsCollection {
public:
    // No lines at all: every lookup finds nothing.
    LyricsCollection() = default;
    // At most kMaxLines lines of the text are kept.
    explicit LyricsCollection(std::string_view text);
    // The collection in the file; an empty one when the file is missing or unreadable.
    static LyricsCollection LoadFromFile(std::string_view path);

    static constexpr std::size_t kMaxLines = 65'536;

    const std::vector<std::string>& Lines() const { return lines_; }

    // The lyric of the first entry with a title line whose letters occur within the letters of
    // keyText (both upper-cased; digits, blanks, punctuation, Ё and ё do not count).
    LyricsMatch LookupLyrics(std::string_view keyText) const;

private:
    enum class Marker : std::uint8_t { None, Opens, Closes };

    std::vector<std::string> lines_;
    std::vector<Marker> markers_;   // parallel to lines_
    std::vector<std::string> keys_; // parallel to lines_: the title lines' letter keys
};

} // namespace orbalon
