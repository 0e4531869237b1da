#pragma once

// The cover picture of an album: which file it is and the picture at the size it is shown.

#include "catalogue/CoverPicture.h"
#include "platform/FileSystem.h"
#include "util/CollectionRules.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbalon {

// The cover file of the album folder (its listing's folder ends in "/") whose folder name is
// folder: a picture named like the folder, else "image.jpg", else "Title.jpg", else the first
// *.jpg in listing order (names compare without regard to case). Nothing when the album has none.
std::optional<std::string> FindCoverFile(const FolderListing& album, std::string_view folder);

// A cover file opened, with its path.
struct OpenedCover {
    std::string path;
    ReadOnlyFile file;
};

// FindCoverFile's first choice looked for without the listing: the plain file named exactly like
// the folder, opened. Nothing when there is none under exactly that name; one under another
// letter case, a folder of that name or a hidden name is for FindCoverFile to settle.
std::optional<OpenedCover> OpenFolderNamedCover(std::string_view albumDir, std::string_view folder);

// The picture in the file, scaled to width x height; nothing when the file cannot be read or is
// no picture (see DecodeCover).
std::optional<CoverPicture> LoadCover(const std::string& path, int width, int height);
std::optional<CoverPicture> LoadCover(const ReadOnlyFile& file, int width, int height);

// The picture bytes embedded in the album's first track (any format DecodeCoverBytes knows), or
// nothing. Asked only when the album folder holds no picture, so that the track is not opened
// for a cover that is never shown.
using EmbeddedCover = std::function<std::optional<std::vector<std::uint8_t>>()>;

struct AlbumCover {
    std::optional<std::string> file;     // the picture file shown, if the cover is one
    std::optional<CoverPicture> picture; // scaled to the size asked for
};

// The cover file under the rules. Classic: FindCoverFile. Desktop: of the pictures that rank best
// by CoverNameRank, the largest in pixels by its header (the first in listing order among equals);
// each of them is opened once. Nothing when the album has none.
std::optional<std::string> ChooseCoverFile(const FolderListing& album, std::string_view folder,
                                           CollectionRules rules);

// The picture embedded gives, scaled to width x height, as a cover that is no file; none given or
// none embedded shows no cover.
AlbumCover ReadEmbeddedCover(const EmbeddedCover& embedded, int width, int height);

// The album's cover scaled to width x height. Classic: LoadCover of FindCoverFile. Desktop: the
// picture of ChooseCoverFile, JPEG or PNG, read through the one open that chose it; with no
// picture file, the picture embedded gives. A chosen file that does not decode shows no cover.
AlbumCover ReadAlbumCover(const FolderListing& album, std::string_view folder,
                          CollectionRules rules, int width, int height,
                          const EmbeddedCover& embedded = {});

} // namespace orbalon
