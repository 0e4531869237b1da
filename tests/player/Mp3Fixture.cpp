/*
 * Computes a 440 Hz tone as PCM samples and encodes it with LAME entirely in memory. The encoder
 * takes its input from the same sample function that tests can call, so both describe one signal.
 * Settings must be in place before lame_init_params, and the header frame can be filled in only
 * after the flush.
 */
#include "Mp3Fixture.h"

#include <cmath>
#include <lame/lame.h>
#include <stdexcept>
#include <vector>

namespace player_fixtures {

namespace {

constexpr double kToneHz = 440.0;
// About a quarter of the 16-bit range, so the cast to short cannot overflow.
constexpr double kAmplitude = 8000.0;

} // namespace

std::vector<short> SineSamples(const SineMp3& sine) {
    const int frames = static_cast<int>(sine.seconds * sine.rate);
    std::vector<short> samples(static_cast<std::size_t>(frames) * sine.channels);
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < sine.channels; ++c)
            samples[static_cast<std::size_t>(f) * sine.channels + c] =
                static_cast<short>(kAmplitude * std::sin(2.0 * M_PI * kToneHz * f / sine.rate));
    return samples;
}

std::string MakeSineMp3(const SineMp3& sine) {
    lame_global_flags* lame = lame_init();
    lame_set_in_samplerate(lame, sine.rate);
    lame_set_out_samplerate(lame, sine.rate);
    lame_set_num_channels(lame, sine.channels);
    lame_set_mode(lame, sine.channels == 1 ? MONO : JOINT_STEREO);
    if (sine.vbrQuality) {
        lame_set_VBR(lame, vbr_default);
        lame_set_VBR_quality(lame, static_cast<float>(*sine.vbrQuality));
    } else {
        lame_set_brate(lame, sine.kbps);
    }
    lame_set_quality(lame, 7);
    // Set either way, because LAME writes the tag unless told not to.
    lame_set_bWriteVbrTag(lame, sine.xingHeader ? 1 : 0);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        throw std::runtime_error("LAME refuses the fixture's parameters");
    }
    // Must match the count in SineSamples, as LAME reads this many frames from its buffer: 0.5 s
    // at 8000 Hz gives 4000.
    const int frames = static_cast<int>(sine.seconds * sine.rate);
    std::vector<short> samples = SineSamples(sine);
    std::vector<unsigned char> out(static_cast<std::size_t>(1.25 * frames + 7200 + 16384));
    // Interleaved input is read in pairs, which would run past the end of a mono buffer.
    int size = sine.channels == 1
                   ? lame_encode_buffer(lame, samples.data(), samples.data(), frames, out.data(),
                                        static_cast<int>(out.size()))
                   : lame_encode_buffer_interleaved(lame, samples.data(), frames, out.data(),
                                                    static_cast<int>(out.size()));
    if (size >= 0) {
        // A failed flush turns size negative, so one check after closing covers both calls.
        const int flushed =
            lame_encode_flush(lame, out.data() + size, static_cast<int>(out.size()) - size);
        size = flushed < 0 ? flushed : size + flushed;
    }
    // The encoder leaves the first frame blank for the header, which it can only count now.
    if (size >= 0 && sine.xingHeader)
        lame_get_lametag_frame(lame, out.data(), static_cast<std::size_t>(size));
    lame_close(lame);
    if (size < 0)
        throw std::runtime_error("LAME cannot encode the fixture");
    return std::string(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(size));
}

} // namespace player_fixtures
