/*
 * Gives format readers views of bytes held in memory or fetched from a file. For a file, View
 * answers from the last chunk and turns to Read on a miss; Read goes through ReadAt, which also
 * records how far the file is known to reach. A new read may overwrite the storage that earlier
 * views point into.
 */
#include "metadata/ByteSource.h"

#include "platform/FileSystem.h"

#include <algorithm>

namespace orbalon {

std::span<const std::uint8_t> MemoryBytes::View(std::uint64_t offset, std::size_t count) {
    if (offset >= bytes_.size())
        return {};
    const auto at = static_cast<std::size_t>(offset);
    return bytes_.subspan(at, std::min(count, bytes_.size() - at));
}

std::span<const std::uint8_t> MemoryBytes::HeldView(std::uint64_t offset, std::size_t) {
    return View(offset, bytes_.size());
}

FileBytes::FileBytes(const ReadOnlyFile& file) : file_(file) {}

std::uint64_t FileBytes::Size() const {
    return file_.size();
}

std::span<const std::uint8_t> FileBytes::Read(std::uint64_t offset, std::size_t count) {
    if (count > kChunk) {
        large_.resize(count);
        large_.resize(ReadAt(offset, large_.data(), count));
        return large_;
    }
    chunkAt_ = offset;
    chunkSize_ = ReadAt(offset, chunk_.data(), ChunkSize(offset, count));
    return std::span(chunk_).first(std::min(count, chunkSize_));
}

// The view lies in the chunk or, for a count larger than a chunk, in a read of its own.
std::span<const std::uint8_t> FileBytes::HeldView(std::uint64_t offset, std::size_t count) {
    const auto view = View(offset, count);
    // A large read leaves the chunk as it was, so the chunk may lie elsewhere or, as checked
    // below, hold less than the view.
    if (offset < chunkAt_ || offset - chunkAt_ >= chunkSize_)
        return view;
    const auto held =
        std::span(chunk_).first(chunkSize_).subspan(static_cast<std::size_t>(offset - chunkAt_));
    return held.size() >= view.size() ? held : view;
}

bool FileBytes::Reaches(std::uint64_t end) {
    return end <= reached_ || end <= Size();
}

std::size_t FileBytes::ChunkSize(std::uint64_t offset, std::size_t count) const {
    // With expectedEnd_ at 3000, a read at 1000 takes 2000 bytes; with it at 9000 the read takes
    // kChunk, as 8000 bytes would not fit chunk_.
    const std::uint64_t rest = expectedEnd_ > offset ? expectedEnd_ - offset : 0;
    if (rest == 0 || rest > kMaxChunk)
        return kChunk;
    return std::max<std::size_t>(static_cast<std::size_t>(rest), count);
}

std::size_t FileBytes::ReadAt(std::uint64_t offset, std::uint8_t* into, std::size_t count) {
    const std::size_t read = file_.readAt(offset, into, count);
    // A read that gets nothing, such as one past the end, proves nothing about the file's length.
    if (read != 0)
        reached_ = std::max(reached_, offset + read);
    return read;
}

} // namespace orbalon
