#include "support/DesktopMusic.h"

#include <cstdlib>
#include <sstream>

namespace testing_support {

namespace {

// The maker's albums, one a line, and the tools it missed into the file named first: artist, albums
// folder, entry, year, cover, its colour, the number of tracks the classic rules show ("-" when
// they show no such album), then the number and the title of each track the desktop rules show,
// then of each the classic ones show.
constexpr const char* kAlbumLines =
    "import json, sys\n"
    "made = json.load(sys.stdin)\n"
    "open(sys.argv[1], 'w').write(''.join(tool + '\\n' for tool in made['missing']))\n"
    "for a in made['albums']:\n"
    "    classic = a['classicTracks']\n"
    "    fields = [a['artist'], a['albumsFolder'], a['album'], a['year'] or '', a['cover'] or '',\n"
    "              a['coverColour'] or '', '-' if classic is None else str(len(classic))]\n"
    "    tracks = a['tracks'] + (classic or [])\n"
    "    print('\\t'.join(fields + [text for track in tracks for text in track]))\n";

constexpr std::size_t kTrackFields = 7;

Texts Fields(const std::string& line) {
    Texts fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');)
        fields.push_back(field);
    return fields;
}

ExpectedTracks TrackFields(const Texts& fields, std::size_t from, std::size_t to) {
    ExpectedTracks tracks;
    for (std::size_t i = from; i + 1 < to; i += 2) {
        tracks.numbers.push_back(fields[i]);
        tracks.titles.push_back(fields[i + 1]);
    }
    return tracks;
}

std::optional<ExpectedAlbum> AlbumOf(const Texts& fields) {
    if (fields.size() < kTrackFields)
        return std::nullopt;
    const std::size_t classicTracks =
        fields[6] == "-" ? 0 : static_cast<std::size_t>(std::stoul(fields[6]));
    const std::size_t classicFrom = fields.size() - 2 * classicTracks;
    if (classicFrom < kTrackFields)
        return std::nullopt;
    ExpectedTracks desktop = TrackFields(fields, kTrackFields, classicFrom);
    ExpectedAlbum album{fields[1],
                        fields[2],
                        fields[3],
                        fields[4],
                        std::move(desktop.numbers),
                        std::move(desktop.titles),
                        fields[5],
                        std::nullopt};
    if (fields[6] != "-")
        album.classic = TrackFields(fields, classicFrom, fields.size());
    return album;
}

} // namespace

std::optional<std::map<std::string, std::vector<ExpectedAlbum>>>
MakeDesktopMusic(const TempDir& dir) {
    dir.write("lines.py", kAlbumLines);
    const std::string maker = ORBALON_SOURCE_DIR "/tests/support/make-desktop-music.py";
    // By its own first line, which names the system's Python with its Debian modules.
    const std::string command = "'" + maker + "' '" + dir / "music" + "' 2>/dev/null | python3 '" +
                                dir / "lines.py" + "' '" + dir / "missing.txt" + "' > '" +
                                dir / "albums.tsv" + "'";
    if (std::system(command.c_str()) != 0)
        return std::nullopt;
    std::map<std::string, std::vector<ExpectedAlbum>> albums;
    std::istringstream lines(testing_support::ReadWholeFile(dir / "albums.tsv"));
    for (std::string line; std::getline(lines, line);) {
        const Texts fields = Fields(line);
        std::optional<ExpectedAlbum> album = AlbumOf(fields);
        if (!album)
            return std::nullopt;
        albums[fields[0]].push_back(std::move(*album));
    }
    if (albums.empty())
        return std::nullopt;
    return albums;
}

Texts MissingDesktopTools(const TempDir& dir) {
    Texts tools;
    std::istringstream lines(ReadWholeFile(dir / "missing.txt"));
    for (std::string tool; std::getline(lines, tool);)
        tools.push_back(tool);
    return tools;
}

} // namespace testing_support
