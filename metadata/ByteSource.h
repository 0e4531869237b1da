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
    // View, running on past count over whatever the source already holds in memory after it, so
    // that a walk over many small headers takes them from one view rather than a call each.
    virtual std::span<const std::uint8_t> HeldView(std::uint64_t offset, std::size_t count) {
        return View(offset, count);
    }
    // Whether the bytes run at least to end. A file's source answers from its reads so far
    // where they show it, and looks up the file's size only where they do not.
    virtual bool Reaches(std::uint64_t end) { return end <= Size(); }
    // Tells the source that the reads to come lie before end, so that a file's source may take
    // the rest up to end in one read where that is little more than it would read anyway.
    virtual void ExpectReadsBefore(std::uint64_t /*end*/) {}
};

class MemoryBytes final : public ByteSource {
public:
    explicit MemoryBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    std::span<const std::uint8_t> View(std::uint64_t offset, std::size_t count) override;
    std::span<const std::uint8_t> HeldView(std::uint64_t offset, std::size_t count) override;

private:
    std::span<const std::uint8_t> bytes_;
};

// An open file read in chunks, so that the small headers and frames that open a file come in one
// read and what lies between them (a picture, the audio) is skipped, not read. For one thread.
class FileBytes final : public ByteSource {
public:
    static constexpr std::size_t kChunk = 1024;
    // The most a chunk takes to reach the end the reader expects: the padding taggers leave
    // after the frames, so that the read that finds it also shows the file runs past the tag.
    static constexpr std::size_t kMaxChunk = 4096;

    explicit FileBytes(const ReadOnlyFile& file);
    std::uint64_t Size() const override;
    // A view in the chunk read last costs a comparison; only a read is a call of its own.
    std::span<const std::uint8_t> View(std::uint64_t offset, std::size_t count) override {
        if (offset >= chunkAt_ && offset - chunkAt_ + count <= chunkSize_)
            return std::span(chunk_).subspan(static_cast<std::size_t>(offset - chunkAt_), count);
        return Read(offset, count);
    }
    std::span<const std::uint8_t> HeldView(std::uint64_t offset, std::size_t count) override;
    bool Reaches(std::uint64_t end) override;
    void ExpectReadsBefore(std::uint64_t end) override { expectedEnd_ = end; }

private:
    // View of bytes the chunk does not hold: read into the chunk, or for a count larger than a
    // chunk into storage of their own.
    std::span<const std::uint8_t> Read(std::uint64_t offset, std::size_t count);
    // How much a chunk read at offset for count bytes takes.
    std::size_t ChunkSize(std::uint64_t offset, std::size_t count) const;
    std::size_t ReadAt(std::uint64_t offset, std::uint8_t* into, std::size_t count);

    const ReadOnlyFile& file_;
    std::array<std::uint8_t, kMaxChunk> chunk_;
    std::uint64_t chunkAt_ = 0;
    std::size_t chunkSize_ = 0;
    std::vector<std::uint8_t> large_;
    // The file holds at least this many bytes, as its reads have shown.
    std::uint64_t reached_ = 0;
    std::uint64_t expectedEnd_ = 0;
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
