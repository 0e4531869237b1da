#include "player/TrackMetadata.h"

#include "metadata/ByteSource.h"
#include "metadata/StreamInfo.h"
#include "metadata/TrackFields.h"
#include "platform/FileSystem.h"
#include "player/Mp3Decoder.h"
#include "util/Numbers.h"
#include "util/TextCodec.h"

namespace orbalon {

namespace {

constexpr std::string_view kFileScheme = "file://";
constexpr std::string_view kHexDigits = "0123456789ABCDEF";

bool IsUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

// A zero byte, written or escaped, would cut the name short wherever it is used.
std::optional<std::string> Unescaped(std::string_view text) {
    if (text.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        const auto high = i + 2 < text.size() ? HexDigitValue(text[i + 1]) : std::nullopt;
        const auto low = high ? HexDigitValue(text[i + 2]) : std::nullopt;
        if (!low || (*high == 0 && *low == 0))
            return std::nullopt;
        out += static_cast<char>(*high * 16 + *low);
        i += 2;
    }
    return out;
}

std::string FileName(std::string_view path) {
    const auto slash = path.rfind('/');
    return DecodeText(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The player describes every format and tag version whatever the collection's rules, by the
// precedence the album view reads titles with, so that both show one title for a file.
void TakeTags(const std::string& path, TrackMetadata& track) {
    std::optional<TrackFields> fields;
    try {
        fields = ReadTrackFields(ReadOnlyFile(path), CollectionRules::Desktop);
    } catch (const FileError&) {
        return;
    }
    if (!fields)
        return;
    track.title = fields->title;
    track.artist = fields->artist;
    track.album = fields->album;
    track.trackNumber = fields->number;
}

// FLAC, Ogg and Opus files state their length in their headers; an MPEG stream's comes from its
// decoder.
std::int64_t StreamLength(const std::string& path) {
    try {
        const ReadOnlyFile file(path);
        FileBytes bytes(file);
        if (const auto stream = ReadDesktopStreamInfo(bytes))
            return stream->lengthMicroseconds;
    } catch (const FileError&) {
        return 0;
    }
    const auto decoder = Mp3Decoder::Open(path);
    return decoder ? decoder->lengthMicroseconds() : 0;
}

} // namespace

TrackMetadata ReadTrackMetadata(const std::string& path) {
    TrackMetadata track;
    track.url = FileUrl(path);
    TakeTags(path, track);
    if (track.title.empty())
        track.title = FileName(path);
    track.lengthMicroseconds = StreamLength(path);
    return track;
}

std::string FileUrl(std::string_view path) {
    std::string url(kFileScheme);
    for (const char c : path) {
        if (IsUnreserved(c)) {
            url += c;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        url += '%';
        url += kHexDigits[byte >> 4];
        url += kHexDigits[byte & 0xF];
    }
    return url;
}

std::optional<std::string> PathOfFileUrl(std::string_view url) {
    if (!url.starts_with(kFileScheme))
        return std::nullopt;
    url.remove_prefix(kFileScheme.size());
    const auto slash = url.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const auto host = url.substr(0, slash);
    if (!host.empty() && host != "localhost")
        return std::nullopt;
    return Unescaped(url.substr(slash));
}

} // namespace orbalon
