#pragma once

// The text of a .lrc file, the lyrics format of karaoke and music players: lines led by one or
// more time stamps "[mm:ss.xx]", and tag lines such as "[ar:Artist]" or "[offset:+250]".

#include <string>
#include <string_view>
#include <vector>

namespace orbalon {

// The lyric's lines in the order they are sung, without their time stamps (nor the word stamps
// "<mm:ss.xx>" of the enhanced form) and without the tag lines. A line sung more than once
// carries one stamp a time and shows at each; lines without a stamp keep their place after the
// line before them, so a plain text named .lrc shows as it is. Lines end in CR LF, CR or LF.
std::vector<std::string> LrcLyricsLines(std::string_view text);

} // namespace orbalon
