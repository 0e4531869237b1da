// A Vorbis comment block, and a picture block in base64 and as bytes.

#include "metadata/EmbeddedPicture.h"
#include "metadata/VorbisComment.h"

#include <cstdint>
#include <span>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 20)
        return 0;
    const std::span bytes(data, size);
    orbalon::ReadVorbisComments(bytes, [](std::string_view) { return true; });
    orbalon::ParseFlacPicture(bytes);
    orbalon::ParseBase64FlacPicture({reinterpret_cast<const char*>(data), size});
    for (const std::uint8_t version : {2, 3, 4})
        orbalon::ParseId3v2Picture(bytes, version);
    return 0;
}
