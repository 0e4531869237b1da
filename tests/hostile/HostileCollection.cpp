#include "HostileCollection.h"

#include "Mp3Builder.h"

#include <cstdint>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace hostile {

namespace {

using metadata_fixtures::Id3v1Block;
using metadata_fixtures::Id3v2Header;
using metadata_fixtures::Id3v2Tag;
using metadata_fixtures::Mpeg1Layer3Header;
using metadata_fixtures::TextFrame;
using testing_support::TempDir;

constexpr std::size_t kMaxNameBytes = 255;
constexpr std::uint64_t kHugeFileBytes = std::uint64_t{4} << 30;
// The largest size the 28 bits of an ID3v2 header can claim: 256 MB less one byte.
constexpr std::uint32_t kLargestTagClaim = 0x0FFF'FFFF;

void Require(bool done, const std::string& what) {
    if (!done)
        throw std::runtime_error("cannot make " + what);
}

void MakeFifo(const std::string& path) {
    Require(::mkfifo(path.c_str(), 0600) == 0, path);
}

void MakeLink(const std::string& target, const std::string& path) {
    Require(::symlink(target.c_str(), path.c_str()) == 0, path);
}

// A file of size bytes that holds head at its start and holes after it: no disk space is taken.
void MakeSparseFile(const std::string& path, std::string_view head, std::uint64_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    Require(fd >= 0, path);
    const bool done = ::write(fd, head.data(), head.size()) == static_cast<ssize_t>(head.size()) &&
                      ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    ::close(fd);
    Require(done, path);
}

// Tracks carry their name in an ID3v2 tag, in an ID3v1 tag (cut to its 30 bytes) or nowhere.
std::string TrackBytes(const std::string& title, std::size_t kind) {
    switch (kind % 3) {
    case 0:
        return Id3v2Tag(TextFrame("TIT2", title)) + Mpeg1Layer3Header();
    case 1:
        return Mpeg1Layer3Header() + Id3v1Block({.title = title});
    default:
        return Mpeg1Layer3Header();
    }
}

// One artist per hostile name, with an album of that name holding a track of every hostile name
// and lyrics for some; the first artist also has a clips folder.
void AddHostileArtists(const TempDir& program, HostileCollection& c) {
    const auto& names = HostileNames();
    for (const std::string& artist : names) {
        const std::string album = "mp3/" + artist + "/Альбомы/" + artist;
        for (std::size_t t = 0; t < names.size(); ++t) {
            program.write(album + "/" + TrackFileName(names[t]), TrackBytes(names[t], t));
            if (t % 2 == 0)
                program.write(album + "/Тексты/" + names[t].substr(0, kMaxNameBytes - 4) + ".txt",
                              "\xcf\xe5\xf1\xed\xff\r\n" + names[t]); // "Песня" in Windows-1251
        }
        c.artists.push_back(artist);
    }
    program.mkdir("mp3/" + names.front() + "/Клипы");
    program.write("mp3/" + PlaylistAlbum() + "/Альбомы/" + PlaylistAlbum() + "/" + PlaylistAlbum() +
                      ".m3u",
                  "#EXTM3U\n");
}

// The album of every kind of entry that is not a plain readable MP3 file.
void AddOddArtist(const TempDir& program, HostileCollection& c) {
    const std::string albums = program.mkdir("mp3/" + kOddArtist + "/Альбомы");
    const std::string album = program.mkdir("mp3/" + kOddArtist + "/Альбомы/" + kOddAlbum);
    MakeFifo(albums + "/albums.txt");
    MakeLink("..", albums + "/на уровень выше");
    MakeLink("петля", albums + "/петля");

    MakeFifo(album + "/x.mp3");
    program.mkdir("mp3/" + kOddArtist + "/Альбомы/" + kOddAlbum + "/y.mp3");
    MakeFifo(album + "/" + kOddAlbum + ".jpg"); // the cover named like the album
    program.write("mp3/" + kOddArtist + "/Альбомы/" + kOddAlbum + "/image.jpg", "");
    MakeFifo(album + "/playlist.m3u");
    program.write("mp3/" + kOddArtist + "/Альбомы/" + kOddAlbum + "/empty.mp3", "");
    program.mkdir("mp3/" + kOddArtist + "/Альбомы/" + kOddAlbum + "/Тексты");
    MakeFifo(album + "/Тексты/empty.txt");
    MakeSparseFile(album + "/huge.mp3", Mpeg1Layer3Header(), kHugeFileBytes);
    MakeSparseFile(album + "/claims 256 MB.mp3", Id3v2Header(kLargestTagClaim), 300 << 20);
    MakeLink("loop-b.mp3", album + "/loop-a.mp3");
    MakeLink("loop-a.mp3", album + "/loop-b.mp3");
    MakeLink("self.mp3", album + "/self.mp3");
    MakeLink("nowhere.mp3", album + "/dangling.mp3");

    c.lockedTrack = program.write("mp3/" + kOddArtist + "/Альбомы/" + kOddAlbum + "/locked.mp3",
                                  TrackBytes("locked", 0));
    Require(::chmod(c.lockedTrack.c_str(), 0) == 0, c.lockedTrack);
    c.lockedTrackReadable = ::access(c.lockedTrack.c_str(), R_OK) == 0;
    c.artists.push_back(kOddArtist);
}

void AddManyAlbumsArtist(const TempDir& program, HostileCollection& c) {
    for (int a = 1; a <= kManyAlbums; ++a) {
        program.write("mp3/" + kManyAlbumsArtist + "/Альбомы/" + std::to_string(1700 + a) +
                          " - Альбом " + std::to_string(a) + "/01 - Песня.mp3",
                      Mpeg1Layer3Header());
    }
    c.artists.push_back(kManyAlbumsArtist);
}

// The album has a lyrics folder: without one, every selection would look for it among the
// thousand names of the album folder, four times over.
void AddLongAlbumArtist(const TempDir& program, HostileCollection& c) {
    const std::string album = "mp3/" + kLongAlbumArtist + "/Альбомы/" + kLongAlbum + "/";
    for (int t = 1; t <= kLongAlbumTracks; ++t)
        program.write(album + std::to_string(t) + " - Трек.mp3", Mpeg1Layer3Header());
    program.write(album + "Тексты/1 - Трек.txt", "Первый");
    c.artists.push_back(kLongAlbumArtist);
}

// Entries of the root that are no artists: a link loop, a FIFO and a plain file.
void AddRootNoise(const TempDir& program) {
    MakeLink("петля", program / "mp3/петля");
    MakeFifo(program / "mp3/fifo");
    program.write("mp3/file.mp3", Mpeg1Layer3Header());
}

} // namespace

const std::vector<std::string>& HostileNames() {
    static const std::vector<std::string> names = {
        "\"double\" and 'single' quotes",
        "$(touch pwned-by-dollar)",
        "`touch pwned-by-backtick`",
        "semi; amp & pipe | gt > lt < star * ask ? [set] ~ # ! %s %n",
        "line\nbreak",
        "-rf leading dash",
        "--help",
        "\xcf\xeb\xee\xf5\xee\xe5 \xe8\xec\xff", // Windows-1251, not UTF-8
        "bad \xff\xfe\x80 bytes",                // valid in no text encoding
        "ends in a backslash\\",
        "backslash \\\" before a quote",
        " tab\there  two  blanks ",
        std::string(kMaxNameBytes, 'n'),
        [] { // 127 two-byte letters and one more byte
            std::string name;
            for (int i = 0; i < 127; ++i)
                name += "Я";
            return name + "!";
        }(),
    };
    return names;
}

std::string TrackFileName(const std::string& name) {
    return name.substr(0, kMaxNameBytes - 4) + ".mp3";
}

const std::string& PlaylistAlbum() {
    return HostileNames().front();
}

HostileCollection BuildHostileCollection(const TempDir& program) {
    HostileCollection c;
    c.root = program.mkdir("mp3");
    program.write("config.ini", "[Options]\nSHOWMP3INFO=1\n");
    MakeFifo(program / "texts.dat");
    AddHostileArtists(program, c);
    AddOddArtist(program, c);
    AddManyAlbumsArtist(program, c);
    AddLongAlbumArtist(program, c);
    AddRootNoise(program);
    return c;
}

unsigned long long BytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string field;
    unsigned long long value = 0;
    while (io >> field >> value) {
        if (field == "rchar:")
            return value;
    }
    throw std::runtime_error("no rchar in /proc/self/io");
}

} // namespace hostile
