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

FileBytes::FileBytes(const ReadOnlyFile& file) : file_(file), size_(file.size()) {}

std::span<const std::uint8_t> FileBytes::View(std::uint64_t offset, std::size_t count) {
    if (offset >= chunkAt_ && offset - chunkAt_ + count <= chunkSize_)
        return std::span(chunk_).subspan(static_cast<std::size_t>(offset - chunkAt_), count);
    if (count > kChunk) {
        large_.resize(count);
        large_.resize(file_.readAt(offset, large_.data(), count));
        return large_;
    }
    chunkAt_ = offset;
    chunkSize_ = file_.readAt(offset, chunk_.data(), chunk_.size());
    return std::span(chunk_).first(std::min(count, chunkSize_));
}

} // namespace orbalon
