/*
 * Makes sound files for the tests by writing a sine wave to a WAVE file and running an external
 * encoder on it. EncodeSine takes the steps in order and turns a failure into a text, so that a
 * test can be skipped instead of failing.
 */
#include "EncodedFixture.h"

#include "QuietProcess.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sys/wait.h>
#include <vector>

namespace player_fixtures {

namespace {

// Lowest byte first, whatever the machine's own order: 0x1234 in 2 bytes gives 34, then 12. The
// value has 32 bits, so bytes is at most 4.
void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// The encoder's command line for in and out.
std::vector<std::string> EncoderCommand(Encoding encoding, const std::string& in,
                                        const std::string& out) {
    switch (encoding) {
    case Encoding::Flac:
        // Without --force, flac would refuse to replace a file already at out.
        return {"flac", "--silent", "--force", "-o", out, in};
    case Encoding::Vorbis:
        return {"oggenc", "--quiet", "-o", out, in};
    case Encoding::Opus:
        return {"opusenc", "--quiet", in, out};
    }
    return {};
}

// The program's exit status; -1 when it cannot be started (not installed).
int RunQuietly(std::vector<std::string> command) {
    const pid_t pid = SpawnQuietly(std::move(command));
    int status = 0;
    // The encoded file is complete only when the encoder has ended, so its end is waited for here.
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

std::string MakeWave(const std::vector<short>& samples, int rate, int channels) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * sizeof(short));
    std::string out = "RIFF";
    // The size leaves out the first 8 bytes: 100 samples are 200 bytes of data, so 236 is written.
    PutLittleEndian(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLittleEndian(out, 16, 4);
    PutLittleEndian(out, 1, 2);
    PutLittleEndian(out, static_cast<std::uint32_t>(channels), 2);
    PutLittleEndian(out, static_cast<std::uint32_t>(rate), 4);
    // Bytes per second, then bytes per frame: 44100 Hz in stereo gives 176400 and 4.
    PutLittleEndian(out, static_cast<std::uint32_t>(rate * channels * 2), 4);
    PutLittleEndian(out, static_cast<std::uint32_t>(channels * 2), 2);
    PutLittleEndian(out, 16, 2);
    out += "data";
    PutLittleEndian(out, dataBytes, 4);
    for (const short sample : samples)
        PutLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
    return out;
}

EncodedFile EncodeSine(Encoding encoding, const SineMp3& sine, const std::string& folder,
                       const std::string& name) {
    const std::string wave = folder + "/" + name + ".wav";
    const std::string out = folder + "/" + name;
    // The unnamed stream is closed at the end of this statement, so the encoder finds the whole
    // file.
    std::ofstream(wave, std::ios::binary) << MakeWave(SineSamples(sine), sine.rate, sine.channels);
    auto command = EncoderCommand(encoding, wave, out);
    // Copied now, because the command is moved away on the next line and the messages need the
    // name.
    const std::string tool = command[0];
    const int status = RunQuietly(std::move(command));
    // Removed before the status is looked at, so that it goes after a failure too.
    std::remove(wave.c_str());
    if (status == -1)
        return {"", tool + " is not installed"};
    if (status != 0)
        return {"", tool + " failed with status " + std::to_string(status)};
    return {out, ""};
}

} // namespace player_fixtures
