// One track file as the album read meets it: the bytes are a file of their own, so that the tag
// readers see them through their chunked reads of an open file (not the in-memory view of the
// metadata targets), and the information panel's frame-header read goes over the same file. The
// album view's read of a file its listing typed, which looks at the file only when its reads do
// not show where it ends, gives what a read that looks first gives.
#include "catalogue/TrackTags.h"
#include "metadata/MP3Info.h"
#include "platform/Descriptors.h"
#include "platform/FileSystem.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// A file in memory, named through the process's descriptor folder: nothing touches the disk.
class MemoryFile {
public:
    MemoryFile() : fd_(::memfd_create("track.mp3", MFD_CLOEXEC)) {
        if (!fd_)
            std::abort();
    }
    std::string path() const { return "/proc/self/fd/" + std::to_string(fd_.get()); }
    void Hold(const std::uint8_t* data, std::size_t size) const {
        if (::ftruncate(fd_.get(), 0) != 0 ||
            ::pwrite(fd_.get(), data, size, 0) != static_cast<ssize_t>(size))
            std::abort();
    }

private:
    orbalon::UniqueFd fd_;
};

bool SameTag(const std::optional<orbalon::TrackTag>& a, const std::optional<orbalon::TrackTag>& b) {
    if (!a || !b)
        return a.has_value() == b.has_value();
    return a->number == b->number && a->title == b->title && a->year == b->year;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 20)
        return 0;
    static const MemoryFile file;
    file.Hold(data, size);
    const std::string path = file.path();
    for (const auto rules : {orbalon::CollectionRules::Classic, orbalon::CollectionRules::Desktop})
        if (!SameTag(orbalon::ReadTrackTagUnder(path, rules),
                     orbalon::ReadTrackTagUnder(path, rules, orbalon::OpenCheck::Listed)))
            std::abort();
    orbalon::TMP3Info info;
    info.Filename = path;
    try {
        (void)info.Get();
    } catch (const orbalon::FileError&) {
    }
    return 0;
}
