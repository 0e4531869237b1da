#pragma once

// The bytes a reader of a file format walks: a file's, read in chunks as the walk asks for them,
// or bytes already in memory (a fuzz input, a test's case, a tag read whole). The readers decode
// from these views and never do their own I/O, so one walk serves both.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace orbalon {

class ReadOnlyFile;

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Up to count bytes at offset; fewer where the bytes end. A view lasts until the next call.
    // A file's source throws FileError on a read error.
    virtual std::span<const std::uint8_t> View(std::uint64_t offset, std::size_t count) = 0;
};

class MemoryBytes final : public ByteSource {
public:
    explicit MemoryBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    std::span<const std::uint8_t> View(std::uint64_t offset, std::size_t count) override;

private:
    std::span<const std::uint8_t> bytes_;
};

// An open file read in chunks, so that the small headers and frames that open a file come in one
// read and what lies between them (a picture, the audio) is skipped, not read.
class FileBytes final : public ByteSource {
public:
    static constexpr std::size_t kChunk = 1024;

    explicit FileBytes(const ReadOnlyFile& file);
    std::uint64_t Size() const override { return size_; }
    std::span<const std::uint8_t> View(std::uint64_t offset, std::size_t count) override;

private:
    const ReadOnlyFile& file_;
    std::uint64_t size_;
    std::array<std::uint8_t, kChunk> chunk_{};
    std::uint64_t chunkAt_ = 0;
    std::size_t chunkSize_ = 0;
    std::vector<std::uint8_t> large_;
};

// Numbers stored most significant byte first, at an offset the caller has checked.
inline std::uint32_t BigEndian32(std::span<const std::uint8_t> b, std::size_t at = 0) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
           (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}
inline std::uint32_t BigEndian24(std::span<const std::uint8_t> b, std::size_t at = 0) {
    return (std::uint32_t{b[at]} << 16) | (std::uint32_t{b[at + 1]} << 8) | b[at + 2];
}
inline std::uint32_t LittleEndian32(std::span<const std::uint8_t> b, std::size_t at = 0) {
    return (std::uint32_t{b[at + 3]} << 24) | (std::uint32_t{b[at + 2]} << 16) |
           (std::uint32_t{b[at + 1]} << 8) | b[at];
}
inline std::uint64_t LittleEndian64(std::span<const std::uint8_t> b, std::size_t at = 0) {
    return (std::uint64_t{LittleEndian32(b, at + 4)} << 32) | LittleEndian32(b, at);
}

// Four 7-bit groups, most significant first (the ID3v2 sizes). Each byte is taken whole, its top
// bit included, as the tags of the collection were read from the start: a valid size has that
// bit clear, and for an invalid one the classic reading is kept.
inline std::uint64_t SevenBitSize(std::span<const std::uint8_t> b, std::size_t at = 0) {
    return (std::uint64_t{b[at]} << 21) + (std::uint64_t{b[at + 1]} << 14) +
           (std::uint64_t{b[at + 2]} << 7) + b[at + 3];
}

inline std::string_view AsChars(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

} // namespace orbalon
