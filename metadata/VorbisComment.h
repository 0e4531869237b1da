#pragma once

// The Vorbis comment block of FLAC, Ogg Vorbis and Opus files: a vendor text, then a count of
// "NAME=value" comments, every length four bytes least significant first. The names are ASCII of
// any case; the values UTF-8. Only reads; never throws.
//
// The tags of these formats are read here, not through libFLAC, libvorbisfile or libopusfile
// (which the player decodes with). The album view reads every track's tag of an album, and a tag
// read stays a few reads on the one descriptor the ID3 readers share: libvorbisfile and
// libopusfile open a file by seeking to its end and bisecting for its last page to learn its
// length, libFLAC's metadata reader opens the file again by name through stdio, and none of them
// can be fed the bytes a fuzzer gives. The blocks themselves (this one, the FLAC metadata blocks,
// the picture block, the Ogg page) are small fixed layouts.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orbalon {

struct VorbisComment {
    std::string name; // in upper case
    std::string value;
};

// The comments of the block whose name wanted() accepts (it is given the name in upper case), in
// the order they stand. A block cut short (as a tag read takes only the start of a long comment
// packet) gives the comments that stand whole before the cut.
std::vector<VorbisComment>
ReadVorbisComments(std::span<const std::uint8_t> block,
                   const std::function<bool(std::string_view name)>& wanted);

} // namespace orbalon
