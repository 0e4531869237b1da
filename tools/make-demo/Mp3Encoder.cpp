#include "tools/make-demo/Mp3Encoder.h"

#include <lame/lame.h>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace orbalon::demo {

namespace {

struct LameCloser {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};
using Lame = std::unique_ptr<lame_global_flags, LameCloser>;

Lame ConfiguredEncoder(bool stereo, int kilobitsPerSecond) {
    // LAME fills some of its process-wide tables on the first set-up; encoders set up one at a
    // time never race on them, and may then encode side by side.
    static std::mutex setUp;
    const std::lock_guard lock(setUp);
    Lame lame(lame_init());
    if (!lame)
        throw std::runtime_error("LAME could not start");
    lame_set_in_samplerate(lame.get(), kSampleRate);
    lame_set_out_samplerate(lame.get(), kSampleRate);
    lame_set_num_channels(lame.get(), stereo ? 2 : 1);
    lame_set_mode(lame.get(), stereo ? JOINT_STEREO : MONO);
    lame_set_VBR(lame.get(), vbr_off);
    lame_set_brate(lame.get(), kilobitsPerSecond);
    lame_set_quality(lame.get(), 7); // fast; these tunes need no finer search
    lame_set_bWriteVbrTag(lame.get(), 0);
    lame_set_write_id3tag_automatic(lame.get(), 0);
    if (lame_init_params(lame.get()) < 0)
        throw std::runtime_error("LAME refused the encoder settings");
    return lame;
}

void Check(int written) {
    if (written < 0)
        throw std::runtime_error("LAME failed to encode");
}

} // namespace

std::string EncodeMp3(const PcmAudio& audio, int kilobitsPerSecond) {
    const Lame lame = ConfiguredEncoder(audio.stereo(), kilobitsPerSecond);
    const int frames = static_cast<int>(audio.frames());
    // LAME's own bound for its output buffer: 1.25 times the samples plus 7200 bytes.
    std::vector<unsigned char> buffer(audio.frames() * 5 / 4 + 7200);
    const int size = static_cast<int>(buffer.size());

    // LAME takes non-const sample pointers but only reads them.
    auto* left = const_cast<short*>(audio.left.data());
    auto* right = audio.stereo() ? const_cast<short*>(audio.right.data()) : left;
    const int encoded = lame_encode_buffer(lame.get(), left, right, frames, buffer.data(), size);
    Check(encoded);
    const int flushed = lame_encode_flush(lame.get(), buffer.data() + encoded, size - encoded);
    Check(flushed);
    return std::string(reinterpret_cast<const char*>(buffer.data()),
                       static_cast<std::size_t>(encoded + flushed));
}

} // namespace orbalon::demo
