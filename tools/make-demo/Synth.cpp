#include "tools/make-demo/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <span>

namespace orbalon::demo {

namespace {

struct Note {
    double start; // seconds
    double length;
    double frequency;
};

// Major pentatonic steps above the root, over two octaves: no two notes of it clash.
constexpr std::array<int, 10> kScale = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21};

// Relative strengths of the first overtones, one set per timbre.
constexpr std::array<std::array<double, 4>, 3> kTimbres = {{
    {1.0, 0.5, 0.25, 0.12}, // bright, reedy
    {1.0, 0.0, 0.33, 0.0},  // hollow, odd overtones only
    {1.0, 0.2, 0.05, 0.02}, // soft, almost pure
}};

double NoteFrequency(int midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

// A random walk over the scale in beats of a half, one or two, ending on the root.
std::vector<Note> Melody(const Tune& tune, std::mt19937& random) {
    const double beat = 60.0 / tune.beatsPerMinute;
    std::vector<Note> notes;
    int degree = static_cast<int>(random() % 5);
    for (double t = 0; t < tune.seconds - beat;) {
        static constexpr std::array<double, 4> kLengths = {0.5, 1.0, 1.0, 2.0};
        const double length = kLengths[random() % kLengths.size()] * beat;
        notes.push_back({t, length, NoteFrequency(tune.rootNote + 12 + kScale[degree])});
        const int step = static_cast<int>(random() % 5) - 2;
        degree = std::clamp(degree + step, 0, static_cast<int>(kScale.size()) - 1);
        t += length;
    }
    notes.push_back({notes.empty() ? 0.0 : notes.back().start + notes.back().length, 2 * beat,
                     NoteFrequency(tune.rootNote + 12)});
    return notes;
}

// Root and fifth an octave down, two beats each.
std::vector<Note> Bass(const Tune& tune) {
    const double beat = 60.0 / tune.beatsPerMinute;
    std::vector<Note> notes;
    for (int bar = 0; bar * 2 * beat < tune.seconds; ++bar) {
        const int interval = bar % 2 == 0 ? 0 : 7;
        notes.push_back({bar * 2 * beat, 2 * beat, NoteFrequency(tune.rootNote - 12 + interval)});
    }
    return notes;
}

// A plucked envelope: a short attack, an exponential decay, and a short release so that the note
// ends without a click.
double Envelope(double t, double length) {
    constexpr double kRamp = 0.01;
    const double release = std::min(1.0, (length - t) / kRamp);
    if (t < kRamp)
        return std::min(t / kRamp, release);
    return release * std::exp(-3.0 * (t - kRamp) / length);
}

void Play(std::span<const Note> notes, std::span<const double> overtones, double gain,
          std::vector<double>& out) {
    for (const Note& note : notes) {
        const auto first = static_cast<std::size_t>(note.start * kSampleRate);
        const auto count = static_cast<std::size_t>(note.length * kSampleRate);
        for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            double wave = 0;
            for (std::size_t h = 0; h < overtones.size(); ++h)
                wave += overtones[h] * std::sin(2 * std::numbers::pi * note.frequency *
                                                static_cast<double>(h + 1) * t);
            out[first + i] += gain * Envelope(t, note.length) * wave;
        }
    }
}

// Scaled so that the loudest sample sits well below full scale, with a short fade at the end.
std::vector<std::int16_t> ToSamples(const std::vector<double>& mix, double peak) {
    constexpr double kFadeSeconds = 0.3;
    const auto fade = static_cast<std::size_t>(kFadeSeconds * kSampleRate);
    const double scale = peak > 0 ? 0.6 * 32767 / peak : 0;
    std::vector<std::int16_t> samples(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const std::size_t remaining = mix.size() - i;
        const double fadeGain = remaining < fade ? static_cast<double>(remaining) / fade : 1.0;
        samples[i] = static_cast<std::int16_t>(std::lround(mix[i] * scale * fadeGain));
    }
    return samples;
}

double Peak(const std::vector<double>& a, const std::vector<double>& b) {
    double peak = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        peak = std::max({peak, std::abs(a[i]), std::abs(b[i])});
    return peak;
}

} // namespace

PcmAudio RenderTune(const Tune& tune) {
    std::mt19937 random(tune.seed);
    const auto frames = static_cast<std::size_t>(tune.seconds * kSampleRate);
    const auto& overtones = kTimbres[static_cast<std::size_t>(tune.timbre) % kTimbres.size()];
    static constexpr std::array<double, 2> kBassOvertones = {1.0, 0.3};

    std::vector<double> melody(frames), bass(frames);
    Play(Melody(tune, random), overtones, 1.0, melody);
    Play(Bass(tune), kBassOvertones, 0.6, bass);

    // Mono: both voices in one channel. Stereo: each voice mostly on its own side.
    constexpr double kNear = 0.8, kFar = 0.2;
    std::vector<double> left(frames), right(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        left[i] = tune.stereo ? kNear * melody[i] + kFar * bass[i] : melody[i] + bass[i];
        right[i] = tune.stereo ? kFar * melody[i] + kNear * bass[i] : 0.0;
    }
    const double peak = Peak(left, right);
    PcmAudio audio;
    audio.left = ToSamples(left, peak);
    if (tune.stereo)
        audio.right = ToSamples(right, peak);
    return audio;
}

} // namespace orbalon::demo
