#include "catalogue/Cover.h"

#include "catalogue/CoverDecoder.h"
#include "catalogue/CoverHeader.h"
#include "catalogue/CoverNames.h"
#include "platform/FileSystem.h"
#include "util/Parallel.h"

#include <algorithm>
#include <vector>

namespace orbalon {

namespace {

// Covers are photographs of a few megabytes at most.
constexpr std::size_t kMaxCoverFileBytes = 64 * 1024 * 1024;
// A JPEG's size mostly stands within its first few kilobytes; camera and editor data before it
// (thumbnails, colour profiles) may push it further. Past the last a picture counts as sizeless.
constexpr std::size_t kFirstHeadBytes = 64 * 1024;
constexpr std::size_t kMaxHeadBytes = 1024 * 1024;
constexpr std::size_t kHeadGrowth = 4;
// Pictures whose headers are read at a time: a scanned booklet may hold dozens.
constexpr std::size_t kMaxProbesInFlight = 16;

// A candidate cover opened once, with the bytes read of it so far.
struct OpenedPicture {
    std::string path;
    ReadOnlyFile file;
    FileHead head;
    PictureSize size;
};

// The names of the plain files of the best rank, in listing order.
std::vector<std::string> BestRankedPictures(const FolderListing& album, std::string_view folder) {
    std::vector<std::string> best;
    std::size_t bestRank = kAnyPictureRank + 1;
    for (const FolderEntry& entry : album.entries()) {
        const auto rank =
            entry.kind == EntryKind::File ? CoverNameRank(entry.name, folder) : std::nullopt;
        if (!rank || *rank > bestRank)
            continue;
        if (*rank < bestRank)
            best.clear();
        bestRank = *rank;
        best.push_back(entry.name);
    }
    return best;
}

// The size from the picture's header, reading further only while the header goes on; 0 x 0 when
// it gives none. Throws FileError.
PictureSize ReadSize(OpenedPicture& picture) {
    for (std::size_t want = kFirstHeadBytes;; want *= kHeadGrowth) {
        picture.head.ReadUpTo(picture.file, want);
        const CoverHeader header = ReadCoverHeader(picture.head.bytes());
        if (header.outcome == CoverHeader::Outcome::Found)
            return header.size;
        const bool more = header.outcome == CoverHeader::Outcome::NeedMore &&
                          picture.head.bytes().size() == want && want < kMaxHeadBytes;
        if (!more)
            return {};
    }
}

// The picture opened and its size read; nothing when it cannot be opened or read. A lone
// candidate needs no size, and is read whole at once.
std::optional<OpenedPicture> OpenPicture(std::string path, bool alone) {
    try {
        OpenedPicture picture{path, ReadOnlyFile(path), {}, {}};
        if (alone)
            picture.head.ReadUpTo(picture.file, kMaxCoverFileBytes);
        else
            picture.size = ReadSize(picture);
        return picture;
    } catch (const FileError&) {
        return std::nullopt;
    }
}

void KeepLarger(std::optional<OpenedPicture>& best, std::optional<OpenedPicture>& picture) {
    if (picture && (!best || picture->size.pixels() > best->size.pixels())) {
        best.reset();
        best.emplace(std::move(*picture));
    }
}

// The largest of the pictures, the first in listing order among equals. Their headers are read
// a batch at a time, so that a share's waits overlap; only the batch and the best so far are
// open at once.
std::optional<OpenedPicture> OpenLargestPicture(const FolderListing& album,
                                                const std::vector<std::string>& names) {
    std::optional<OpenedPicture> best;
    for (std::size_t start = 0; start < names.size(); start += kMaxProbesInFlight) {
        std::vector<std::optional<OpenedPicture>> batch(
            std::min(kMaxProbesInFlight, names.size() - start));
        ForEachIndexInParallel(batch.size(), batch.size(), [&](std::size_t i) {
            if (auto picture = OpenPicture(album.folder() + names[start + i], names.size() == 1))
                batch[i].emplace(std::move(*picture));
        });
        for (auto& picture : batch)
            KeepLarger(best, picture);
    }
    return best;
}

std::optional<OpenedPicture> OpenDesktopCover(const FolderListing& album, std::string_view folder) {
    return OpenLargestPicture(album, BestRankedPictures(album, folder));
}

std::optional<CoverPicture> DecodeWhole(OpenedPicture& picture, int width, int height) {
    try {
        picture.head.ReadUpTo(picture.file, kMaxCoverFileBytes);
    } catch (const FileError&) {
        return std::nullopt;
    }
    return DecodeCoverBytes(picture.head.bytes(), width, height);
}

AlbumCover ReadDesktopCover(const FolderListing& album, std::string_view folder, int width,
                            int height, const EmbeddedCover& embedded) {
    if (auto picture = OpenDesktopCover(album, folder))
        return {picture->path, DecodeWhole(*picture, width, height)};
    return ReadEmbeddedCover(embedded, width, height);
}

std::string FolderNamedCover(std::string_view folder) {
    return std::string(folder) + ".jpg";
}

} // namespace

std::optional<std::string> FindCoverFile(const FolderListing& album, std::string_view folder) {
    for (const std::string& name :
         {FolderNamedCover(folder), std::string("image.jpg"), std::string("Title.jpg")}) {
        if (album.FileNamed(name))
            return album.folder() + name;
    }
    const auto pictures = album.FilesWithExtension(".jpg");
    if (pictures.empty())
        return std::nullopt;
    return album.folder() + pictures.front();
}

std::optional<OpenedCover> OpenFolderNamedCover(std::string_view albumDir,
                                                std::string_view folder) {
    // A listing never gives a hidden name.
    if (folder.empty() || folder.front() == '.')
        return std::nullopt;
    std::string path = std::string(albumDir) + FolderNamedCover(folder);
    try {
        ReadOnlyFile file(path, OpenCheck::ExactPlainFile);
        return OpenedCover{std::move(path), std::move(file)};
    } catch (const FileError&) {
        return std::nullopt;
    }
}

std::optional<CoverPicture> LoadCover(const ReadOnlyFile& file, int width, int height) {
    FileHead whole;
    try {
        whole.ReadUpTo(file, kMaxCoverFileBytes);
    } catch (const FileError&) {
        return std::nullopt;
    }
    return DecodeCover(whole.bytes(), width, height);
}

std::optional<CoverPicture> LoadCover(const std::string& path, int width, int height) {
    try {
        return LoadCover(ReadOnlyFile(path), width, height);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

std::optional<std::string> ChooseCoverFile(const FolderListing& album, std::string_view folder,
                                           CollectionRules rules) {
    if (rules == CollectionRules::Classic)
        return FindCoverFile(album, folder);
    const auto picture = OpenDesktopCover(album, folder);
    return picture ? std::optional(picture->path) : std::nullopt;
}

AlbumCover ReadEmbeddedCover(const EmbeddedCover& embedded, int width, int height) {
    const auto bytes = embedded ? embedded() : std::nullopt;
    if (!bytes)
        return {};
    const std::string_view view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    return {std::nullopt, DecodeCoverBytes(view, width, height)};
}

AlbumCover ReadAlbumCover(const FolderListing& album, std::string_view folder,
                          CollectionRules rules, int width, int height,
                          const EmbeddedCover& embedded) {
    if (rules == CollectionRules::Desktop)
        return ReadDesktopCover(album, folder, width, height, embedded);
    auto file = FindCoverFile(album, folder);
    auto picture = file ? LoadCover(*file, width, height) : std::nullopt;
    return {std::move(file), std::move(picture)};
}

} // namespace orbalon
