#include "metadata/FlacFile.h"

namespace orbalon::flac {

namespace {

constexpr std::size_t kMarkerBytes = 4;
constexpr std::size_t kBlockHeaderBytes = 4;
constexpr std::uint8_t kLastBlock = 0x80;
// A real stream has a handful; a damaged one of endless empty blocks ends here.
constexpr std::size_t kMaxBlocks = 1024;
constexpr std::size_t kStreamInfoBytes = 34;

} // namespace

bool IsFlac(ByteSource& bytes) {
    return AsChars(bytes.View(0, kMarkerBytes)) == "fLaC";
}

std::optional<std::uint64_t> WalkBlocks(ByteSource& bytes, const BlockKeep& keep,
                                        const BlockVisit& visit) {
    if (!IsFlac(bytes))
        return std::nullopt;
    std::uint64_t pos = kMarkerBytes;
    for (std::size_t blocks = 0; blocks < kMaxBlocks; ++blocks) {
        const auto header = bytes.View(pos, kBlockHeaderBytes);
        if (header.size() < kBlockHeaderBytes)
            return std::nullopt;
        const std::uint8_t type = header[0] & ~kLastBlock;
        const std::uint32_t length = BigEndian24(header, 1);
        const bool last = (header[0] & kLastBlock) != 0;
        pos += kBlockHeaderBytes;
        if (const std::size_t wanted = std::min<std::size_t>(keep(type, length), length)) {
            const auto content = bytes.View(pos, wanted);
            if (content.size() < wanted || !visit(type, content))
                return std::nullopt;
        }
        pos += length;
        if (last)
            return pos <= bytes.Size() ? std::optional(pos) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<StreamParameters> ParseStreamInfo(std::span<const std::uint8_t> block) {
    if (block.size() < kStreamInfoBytes)
        return std::nullopt;
    // Bytes 10-17: the sample rate in 20 bits, channels - 1 in 3, bits per sample - 1 in 5, and
    // the sample count in 36: rrrrrrrr rrrrrrrr rrrrcccb bbbbssss ssssssss ... ssssssss.
    StreamParameters stream;
    stream.sampleRate = BigEndian24(block, 10) >> 4;
    stream.totalSamples = (std::uint64_t{block[13] & 0x0Fu} << 32) | BigEndian32(block, 14);
    if (stream.sampleRate == 0)
        return std::nullopt;
    return stream;
}

} // namespace orbalon::flac
