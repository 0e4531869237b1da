/*
 * Turns the demo's description into folders and files. LayDemo drives it: LayCollection walks the
 * artists and their albums into a staging folder, LayAlbum fills one album, and the finished tree
 * then replaces the old one. File contents are built as strings in memory and put down by
 * WriteFile. Variation derives seeds, tempo, length and cover size from album and track positions,
 * so the output depends on the order of the lists and not on chance.
 */
#include "tools/make-demo/DemoLayout.h"

#include "tools/make-demo/CoverArt.h"
#include "tools/make-demo/Cp1251.h"
#include "tools/make-demo/DemoContent.h"
#include "tools/make-demo/Mp3Encoder.h"
#include "tools/make-demo/Synth.h"

#include <cstdint>
#include <fstream>
#include <future>
#include <stdexcept>
#include <string>
#include <vector>

namespace orbalon::demo {

namespace fs = std::filesystem;

namespace {

// The char8_t string marks the bytes as UTF-8; plain char would be read in the platform's narrow
// encoding, which on Windows can garble the Cyrillic names.
fs::path Utf8Path(std::string_view name) {
    return fs::path(std::u8string(name.begin(), name.end()));
}

void WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the last buffered bytes, so the check below also catches a failure that
    // shows only then, such as a full disk.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// A text file as it would have been saved: Windows-1251 with CR LF on the original platform,
// UTF-8 with LF by newer tools. Lines are given separated by "\n".
std::string TextFile(std::string_view lines, TagCharset charset) {
    if (charset == TagCharset::Utf8)
        return std::string(lines) + "\n";
    // Converted first, so that each character is one byte and line breaks can be widened bytewise:
    // "a\nb" ends up as "a\r\nb\r\n".
    std::string crlf;
    for (const char c : Utf8ToCp1251(lines))
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return crlf + "\r\n";
}

// The break depends on whether anything has been joined yet, so empty lines at the start vanish
// and later ones are kept. TextFile adds the final line end.
std::string JoinLines(const std::vector<std::string>& lines) {
    std::string joined;
    for (const auto& line : lines)
        joined += (joined.empty() ? "" : "\n") + line;
    return joined;
}

// Everything that makes each track and cover sound and look unlike its neighbours.
struct Variation {
    int album;
    int track;

    // Distinct for each track while albums hold at most 16: album 3, track 2 gives 48 + 2 + 1 =
    // 51, and album 4 starts at 65.
    std::uint32_t seed() const { return static_cast<std::uint32_t>(album * 16 + track + 1); }
    // Key, tempo and timbre follow the album alone; the track changes only seed and length. Album
    // 3, track 2 gets root 50 + 15 % 12 = 53, 96 + 39 = 135 beats a minute and 4 + 9 % 4 = 5
    // seconds.
    Tune tune(const DemoAlbum& demo) const {
        return {seed(),
                50 + (album * 5) % 12,
                96 + (album * 13) % 60,
                4.0 + (album + track * 3) % 4,
                demo.stereo,
                album % 3};
    }
    int coverSize() const { return 300 + (album * 70) % 301; }
};

// The album's name in its tags: the folder name without a year prefix such as "1998 - ".
std::string_view AlbumTitle(std::string_view folder) {
    // In "1998 - Name" the dash is at 5 and the digits end at 4, so the title starts at 7. Fewer
    // than four leading digits, or a dash beyond 5, leave the name whole. A name must follow the
    // dash, or substr throws.
    const std::size_t dash = folder.find('-');
    if (dash == std::string_view::npos || dash > 5 || folder.find_first_not_of("0123456789") < 4)
        return folder;
    return folder.substr(folder.find_first_not_of(" -", dash));
}

std::string TrackBytes(const DemoArtist& artist, const DemoAlbum& album, const DemoTrack& track,
                       const Variation& variation) {
    const std::string mp3 = EncodeMp3(RenderTune(variation.tune(album)), album.kilobitsPerSecond);
    const int count = album.tagsTrackCount ? static_cast<int>(album.tracks.size()) : 0;
    const TrackTags tags{track.title, artist.folder, AlbumTitle(album.folder),
                         album.year,  track.track,   count};
    switch (album.tagStyle) {
    case TagStyle::Untagged:
        return mp3;
    case TagStyle::Id3v1Only:
        return mp3 + Id3v1Tag(tags, album.charset);
    case TagStyle::Id3v2AndId3v1:
        break;
    }
    // ID3v1 readers look in the last 128 bytes, so that tag must stay at the very end.
    return Id3v2Tag(tags, album.charset) + mp3 + Id3v1Tag(tags, album.charset);
}

// A Winamp playlist with names relative to the album folder, Windows style, starting with the
// last track: an order the track list would not give.
std::string Playlist(const DemoArtist& artist, const DemoAlbum& album, int albumIndex) {
    std::vector<std::string> lines = {"#EXTM3U"};
    const int count = static_cast<int>(album.tracks.size());
    for (int k = 0; k < count; ++k) {
        // With 4 tracks, k = 0, 1, 2, 3 gives i = 3, 0, 1, 2.
        const int i = (k + count - 1) % count;
        const DemoTrack& track = album.tracks[static_cast<std::size_t>(i)];
        // The same numbers as LayAlbum passes, so the stated length is that of the encoded tune.
        const auto seconds = static_cast<int>(Variation{albumIndex, i}.tune(album).seconds);
        lines.push_back("#EXTINF:" + std::to_string(seconds) + "," + std::string(artist.folder) +
                        " - " + std::string(track.title));
        lines.push_back(".\\" + std::string(track.file) + ".mp3");
    }
    return TextFile(JoinLines(lines), TagCharset::Cp1251);
}

void LayLyricsFiles(const fs::path& albumDir, const DemoAlbum& album) {
    for (const DemoTrack& track : album.tracks) {
        if (track.lyricsSource != LyricsSource::FileByName &&
            track.lyricsSource != LyricsSource::FileByNumber)
            continue;
        // Made inside the loop, so an album without lyrics files gets no such folder.
        const fs::path textsDir = albumDir / Utf8Path(kTextsDir);
        fs::create_directories(textsDir);
        WriteFile(textsDir / Utf8Path(std::string(LyricsFileStem(track)) + ".txt"),
                  TextFile(track.lyrics, album.charset));
    }
}

void LayAlbum(const fs::path& albumsDir, const DemoArtist& artist, const DemoAlbum& album,
              int albumIndex) {
    const fs::path albumDir = albumsDir / Utf8Path(album.folder);
    fs::create_directories(albumDir);
    const Variation cover{albumIndex, 0};
    WriteFile(albumDir / Utf8Path(album.cover), DrawCover(cover.coverSize(), cover.seed()));

    // The tracks are encoded side by side: they are independent and encoding is the slow part.
    std::vector<std::future<std::string>> encoded;
    // Each task copies its own i, as the loop variable moves on; the rest is captured by
    // reference. This holds even when something throws, because destroying a std::async future
    // waits for its task.
    for (std::size_t i = 0; i < album.tracks.size(); ++i)
        encoded.push_back(std::async(std::launch::async, [&, i] {
            return TrackBytes(artist, album, album.tracks[i],
                              Variation{albumIndex, static_cast<int>(i)});
        }));
    for (std::size_t i = 0; i < album.tracks.size(); ++i)
        WriteFile(albumDir / Utf8Path(std::string(album.tracks[i].file) + ".mp3"),
                  encoded[i].get());

    LayLyricsFiles(albumDir, album);
    if (album.playlist)
        WriteFile(albumDir / "playlist.m3u", Playlist(artist, album, albumIndex));
}

std::string Discography(const DemoArtist& artist) {
    std::vector<std::string> lines = {std::string(artist.folder) + ": дискография", ""};
    for (const DemoAlbum& album : artist.albums)
        lines.push_back((album.year.empty() ? std::string("----") : std::string(album.year)) +
                        "  " + std::string(AlbumTitle(album.folder)));
    return TextFile(JoinLines(lines), TagCharset::Cp1251);
}

// Slides, clips and other material: a file or two in each, enough for the buttons to open.
void LayMediaFolders(const fs::path& artistDir, const DemoArtist& artist, int artistIndex) {
    const fs::path slides = artistDir / Utf8Path(kImagesDir);
    const fs::path clips = artistDir / Utf8Path(kVideoDir);
    const fs::path others = artistDir / Utf8Path(kOthersDir);
    for (const auto& dir : {slides, clips, others})
        fs::create_directories(dir);
    // Covers of the first 63 albums have seeds up to 62 * 16 + 1 = 993, so the slides do not
    // repeat them.
    const auto seed = static_cast<std::uint32_t>(1000 + artistIndex * 10);
    WriteFile(slides / Utf8Path("Концерт.jpg"), DrawCover(400, seed));
    WriteFile(slides / Utf8Path("Репетиция.jpg"), DrawCover(400, seed + 1));
    WriteFile(clips / Utf8Path("О клипах.txt"), TextFile("Клипы появятся здесь после съёмок.\n"
                                                         "Пока можно посмотреть слайды с концерта.",
                                                         TagCharset::Cp1251));
    WriteFile(others / Utf8Path("Дискография.txt"), Discography(artist));
}

std::string YearList(const DemoYearList& years) {
    std::vector<std::string> lines(years.lines.begin(), years.lines.end());
    return TextFile(JoinLines(lines), years.charset);
}

void LayCollection(const fs::path& root) {
    int albumIndex = 0;
    int artistIndex = 0;
    for (const DemoArtist& artist : DemoArtists()) {
        const fs::path artistDir = root / Utf8Path(artist.folder);
        const fs::path albumsDir = artistDir / Utf8Path(kMusicDir);
        // This also makes root itself, which LayDemo later renames.
        fs::create_directories(albumsDir);
        if (artist.yearList)
            WriteFile(albumsDir / "albums.txt", YearList(*artist.yearList));
        if (artist.mediaFolders)
            LayMediaFolders(artistDir, artist, artistIndex);
        // The number runs on across artists, so inserting an album shifts the tunes and covers of
        // those after it.
        for (const DemoAlbum& album : artist.albums)
            LayAlbum(albumsDir, artist, album, albumIndex++);
        ++artistIndex;
    }
}

// An entry of texts.dat: its title lines, "*", the lyric, "@", and a blank line between entries.
void AppendLyricsEntry(std::vector<std::string>& lines, const std::vector<std::string_view>& titles,
                       std::string_view lyrics) {
    // Titles "A" and "B" with the lyric "x\ny" give the lines A, B, *, x, y, @ and an empty one;
    // the lyric brings its own line breaks.
    lines.insert(lines.end(), titles.begin(), titles.end());
    lines.emplace_back("*");
    lines.emplace_back(lyrics);
    lines.emplace_back("@");
    lines.emplace_back("");
}

// The program's own lyrics collection: an entry for every track whose lyrics it is to find by
// title, after one for a song the collection does not hold.
std::string TextsDat() {
    std::vector<std::string> lines;
    AppendLyricsEntry(lines, {"Песня без альбома"},
                      "Эта песня пока без альбома,\n"
                      "Она живёт у меня дома.");
    for (const DemoArtist& artist : DemoArtists())
        for (const DemoAlbum& album : artist.albums)
            for (const DemoTrack& track : album.tracks) {
                if (track.lyricsSource != LyricsSource::TextsDat)
                    continue;
                std::vector<std::string_view> titles;
                if (!track.otherTitle.empty())
                    titles.push_back(track.otherTitle);
                titles.push_back(track.title);
                AppendLyricsEntry(lines, titles, track.lyrics);
            }
    // One encoding for the whole file, whatever charset a track's album has.
    return TextFile(JoinLines(lines), TagCharset::Cp1251);
}

std::string ConfigIni() {
    // The folder names must match the constants kMusicDir to kOthersDir, and MAIN the "mp3" in
    // LayDemo; a change there has to be repeated here.
    return TextFile("; Настройки демонстрационной коллекции\n"
                    "[Directories]\n"
                    "MAIN=mp3\n"
                    "MUSIC=Альбомы\n"
                    "TEXTS=Тексты\n"
                    "IMAGES=Слайды\n"
                    "VIDEO=Клипы\n"
                    "OTHERS=Прочее\n"
                    "\n"
                    "[Options]\n"
                    "TITLE=Гудон! Демонстрационная коллекция\n"
                    "SHOWMP3INFO=1",
                    TagCharset::Cp1251);
}

} // namespace

void LayDemo(const fs::path& programDir) {
    fs::create_directories(programDir);
    const fs::path staging = programDir / ".mp3-new";
    // Clears what an interrupted run left, which would otherwise end up in the new collection.
    fs::remove_all(staging);
    LayCollection(staging);
    const fs::path collection = programDir / "mp3";
    // Removed only once the new collection is complete, so a failure while encoding leaves the old
    // one in place. It must go before the rename, which fails onto a folder that is not empty.
    fs::remove_all(collection);
    fs::rename(staging, collection);
    WriteFile(programDir / "config.ini", ConfigIni());
    WriteFile(programDir / "texts.dat", TextsDat());
}

} // namespace orbalon::demo
