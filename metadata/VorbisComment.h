#pragma once

// The Vorbis comment block of FLAC, Ogg Vorbis and Opus files: a vendor text, then a count of
// "NAME=value" comments, every length four bytes least significant first. The names are ASCII of
// any case; the values UTF-8. Only reads; never throws.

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
