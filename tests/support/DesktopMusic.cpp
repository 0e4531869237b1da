#include "support/DesktopMusic.h"

#include <cstdlib>
#include <sstream>

namespace testing_support {

namespace {

// The maker's albums, one a line: artist, albums folder, entry, year, cover, then the number and
// the title of each track.
constexpr const char* kAlbumLines =
    "import json, sys\n"
    "for a in json.load(sys.stdin)['albums']:\n"
    "    fields = [a['artist'], a['albumsFolder'], a['album'], a['year'] or '', a['cover'] or '']\n"
    "    print('\\t'.join(fields + [text for track in a['tracks'] for text in track]))\n";

Texts Fields(const std::string& line) {
    Texts fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');)
        fields.push_back(field);
    return fields;
}

} // namespace

std::optional<std::map<std::string, std::vector<ExpectedAlbum>>>
MakeDesktopMusic(const TempDir& dir) {
    dir.write("lines.py", kAlbumLines);
    const std::string maker = ORBALON_SOURCE_DIR "/tests/support/make-desktop-music.py";
    // By its own first line, which names the system's Python with its Debian modules.
    const std::string command = "'" + maker + "' '" + dir / "music" + "' 2>/dev/null | python3 '" +
                                dir / "lines.py" + "' > '" + dir / "albums.tsv" + "'";
    if (std::system(command.c_str()) != 0)
        return std::nullopt;
    std::map<std::string, std::vector<ExpectedAlbum>> albums;
    std::istringstream lines(testing_support::ReadWholeFile(dir / "albums.tsv"));
    for (std::string line; std::getline(lines, line);) {
        const Texts fields = Fields(line + "\t");
        if (fields.size() < 5)
            return std::nullopt;
        ExpectedAlbum album{fields[1], fields[2], fields[3], fields[4], {}, {}};
        for (std::size_t i = 5; i + 1 < fields.size(); i += 2) {
            album.numbers.push_back(fields[i]);
            album.titles.push_back(fields[i + 1]);
        }
        albums[fields[0]].push_back(std::move(album));
    }
    if (albums.empty())
        return std::nullopt;
    return albums;
}

} // namespace testing_support
