#include "catalogue/LyricsLookup.h"

#include "platform/FileSystem.h"
#include "util/ExtSys.h"
#include "util/Strings.h"
#include "util/TextCodec.h"

namespace orbalon {

namespace {

// texts.dat of 65,536 lines of lyrics is a few megabytes; room to spare.
constexpr std::size_t kMaxTextsFileBytes = 64 * 1024 * 1024;

enum class State { Titles, Skipping, Matched, Copying, Done };

// The letter key (UpperCaseRus of LettersOnly) in one byte a letter: A-Z as themselves and А-Я
// as their Windows-1251 codes. In UTF-8 every Cyrillic letter starts with one of two bytes, so a
// search for a key would stop and compare at nearly every letter; in single bytes it does not.
std::string LetterKey(std::string_view text) {
    constexpr char32_t kCyrillicCapitalA = 0x0410;
    constexpr unsigned kCodePageCapitalA = 0xC0;
    std::string key;
    for (const char32_t c : Utf8ToCodePoints(text)) {
        if (!IsLetterRus(c))
            continue;
        const char32_t capital = UpCaseRus(c);
        key.push_back(static_cast<char>(
            capital < 0x80 ? capital : capital - kCyrillicCapitalA + kCodePageCapitalA));
    }
    return key;
}

bool TitleMatches(const std::string& titleKey, std::string_view trackKey) {
    return !titleKey.empty() && trackKey.find(titleKey) != std::string_view::npos;
}

} // namespace

LyricsCollection::LyricsCollection(std::string_view text) : lines_(SplitLines(text)) {
    if (lines_.size() > kMaxLines)
        lines_.resize(kMaxLines);
    markers_.reserve(lines_.size());
    for (const auto& line : lines_) {
        markers_.push_back(line.starts_with('*')   ? Marker::Opens
                           : line.starts_with('@') ? Marker::Closes
                                                   : Marker::None);
    }
    // Until a title matches, which lines are compared as titles depends on the markers alone:
    // those outside every "*" ... "@" lyric. Only they need a key.
    keys_.resize(lines_.size());
    bool inLyric = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (inLyric)
            inLyric = markers_[i] != Marker::Closes;
        else if (markers_[i] == Marker::Opens)
            inLyric = true;
        else
            keys_[i] = LetterKey(lines_[i]);
    }
}

LyricsCollection LyricsCollection::LoadFromFile(std::string_view path) {
    const auto bytes = ReadFileBytes(path, kMaxTextsFileBytes);
    return bytes ? LyricsCollection(DecodeText(*bytes)) : LyricsCollection();
}

LyricsMatch LyricsCollection::LookupLyrics(std::string_view keyText) const {
    const std::string trackKey = LetterKey(keyText);
    LyricsMatch match;
    State state = State::Titles;
    for (std::size_t i = 0; i < lines_.size() && state != State::Done; ++i) {
        const Marker marker = markers_[i];
        switch (state) {
        case State::Titles:
            if (marker == Marker::Opens)
                state = State::Skipping;
            else if (TitleMatches(keys_[i], trackKey)) {
                state = State::Matched;
                match.matched = true;
            }
            break;
        case State::Skipping:
            if (marker == Marker::Closes)
                state = State::Titles;
            break;
        case State::Matched:
            if (marker == Marker::Opens)
                state = State::Copying;
            break;
        case State::Copying:
            if (marker == Marker::Closes)
                state = State::Done;
            else
                match.lines.push_back(lines_[i]);
            break;
        case State::Done:
            break;
        }
    }
    return match;
}

} // namespace orbalon
