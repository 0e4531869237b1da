// The ID3v1 block at the end of a file's bytes, and the text setters over that block's bytes.

#include "metadata/ID3v1.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 20)
        return 0;
    orbalon::Tmp3Tag tag;
    const std::size_t blockAt = size >= 128 ? size - 128 : 0;
    tag.ParseTagBlock(data + blockAt, static_cast<std::int32_t>(size - blockAt));
    const std::string_view text(reinterpret_cast<const char*>(data + blockAt), size - blockAt);
    tag.SetTitle(text);
    tag.SetComment(text);
    tag.SetGenre(text);
    return 0;
}
