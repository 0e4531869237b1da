#pragma once

// A read position in an open file, for decoder libraries that read through callbacks: they see
// read, seek and tell as on a stdio stream, and the file stays the caller's.

#include "platform/FileSystem.h"

#include <cstdint>
#include <cstdio>

namespace orbalon {

class FileCursor {
public:
    // file must outlive the cursor.
    explicit FileCursor(const ReadOnlyFile& file) : file_(file) {}

    // Up to count bytes from the position on; -1 when the file cannot be read.
    long long read(void* buffer, std::size_t count) {
        try {
            const std::size_t done = file_.readAt(offset_, buffer, count);
            offset_ += done;
            return static_cast<long long>(done);
        } catch (const FileError&) {
            return -1;
        }
    }
    // As fseek: false, the position unchanged, for a place before the start.
    bool seek(std::int64_t offset, int whence) {
        const std::int64_t base = whence == SEEK_CUR   ? static_cast<std::int64_t>(offset_)
                                  : whence == SEEK_END ? static_cast<std::int64_t>(file_.size())
                                                       : 0;
        const bool known = whence == SEEK_SET || whence == SEEK_CUR || whence == SEEK_END;
        if (!known || (offset < 0 && base + offset < 0) ||
            (offset > 0 && offset > INT64_MAX - base))
            return false;
        offset_ = static_cast<std::uint64_t>(base + offset);
        return true;
    }
    std::uint64_t tell() const { return offset_; }
    std::uint64_t size() const { return file_.size(); }
    bool atEnd() const { return offset_ >= file_.size(); }

private:
    const ReadOnlyFile& file_;
    std::uint64_t offset_ = 0;
};

} // namespace orbalon
