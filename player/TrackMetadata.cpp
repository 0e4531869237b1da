#include "player/TrackMetadata.h"

#include "metadata/ID3v1.h"
#include "metadata/ID3v2.h"
#include "platform/FileSystem.h"
#include "player/TrackDecoder.h"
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

void TakeId3v2(const std::string& path, TrackMetadata& track) {
    TID3v2 tag;
    if (!tag.LoadFromFile(path) || !tag.TagFound)
        return;
    track.title = tag.TitleText;
    track.artist = tag.ArtistText;
    track.album = tag.AlbumText;
    track.trackNumber = tag.TrackNo;
}

// The ID3v1 tag fills in only what the ID3v2 tag left empty.
void TakeId3v1(const std::string& path, TrackMetadata& track) {
    Tmp3Tag tag;
    try {
        tag.LoadFromFile(path);
    } catch (const FileError&) {
        return;
    }
    if (!tag.TagPresent())
        return;
    for (auto [field, value] :
         {std::pair{&track.title, &tag.Title()}, std::pair{&track.artist, &tag.Artist()},
          std::pair{&track.album, &tag.Album()}})
        if (field->empty())
            *field = *value;
    if (track.trackNumber == 0)
        track.trackNumber = tag.Track();
}

} // namespace

TrackMetadata ReadTrackMetadata(const std::string& path) {
    TrackMetadata track;
    track.url = FileUrl(path);
    TakeId3v2(path, track);
    TakeId3v1(path, track);
    if (track.title.empty())
        track.title = FileName(path);
    if (const auto decoder = OpenTrackDecoder(path).decoder)
        track.lengthMicroseconds = decoder->lengthMicroseconds();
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
