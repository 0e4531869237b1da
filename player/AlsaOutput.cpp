#include "player/AlsaOutput.h"

#include <algorithm>
#include <chrono>
#include <out123.h>
#include <thread>

namespace orbalon {

namespace {

// The device buffer asked for: a pause or stop is heard within it.
constexpr double kDeviceBufferSeconds = 0.1;
// The longest piece handed to out123 at once, and so the longest a command waits.
constexpr long kPieceFramesPerSecond = 100;
constexpr std::chrono::milliseconds kDrainPoll{5};

} // namespace

std::unique_ptr<AlsaOutput> AlsaOutput::Open(std::string& why) {
    out123_handle* handle = out123_new();
    if (!handle) {
        why = "out of memory";
        return nullptr;
    }
    out123_param2(handle, OUT123_FLAGS, OUT123_QUIET, 0.0, nullptr);
    out123_param2(handle, OUT123_DEVICEBUFFER, 0, kDeviceBufferSeconds, nullptr);
    if (out123_open(handle, "alsa", nullptr) != OUT123_OK) {
        why = out123_strerror(handle);
        out123_del(handle);
        return nullptr;
    }
    return std::unique_ptr<AlsaOutput>(new AlsaOutput(handle));
}

AlsaOutput::~AlsaOutput() {
    stop();
    out123_del(handle_);
}

void AlsaOutput::fail() {
    failure_ = OutputFailure{
        std::string("the ALSA sound device failed: ") + out123_strerror(handle_), true};
}

bool AlsaOutput::start(const AudioFormat& format) {
    interrupted_ = false;
    stop();
    failure_.reset();
    started_ =
        out123_start(handle_, format.rate, format.channels, MPG123_ENC_SIGNED_16) == OUT123_OK;
    if (!started_)
        fail();
    format_ = format;
    rate_ = format.rate;
    writtenFrames_ = 0;
    return started_;
}

std::size_t AlsaOutput::write(std::span<const char> pcm) {
    if (!started_)
        return 0;
    const std::size_t pieceBytes =
        static_cast<std::size_t>(format_.rate / kPieceFramesPerSecond) * format_.bytesPerFrame();
    std::size_t taken = 0;
    while (taken < pcm.size() && !interrupted_.exchange(false)) {
        const std::size_t piece = std::min(pieceBytes, pcm.size() - taken);
        const std::size_t played =
            out123_play(handle_, const_cast<char*>(pcm.data() + taken), piece);
        taken += played;
        writtenFrames_ += static_cast<std::int64_t>(played / format_.bytesPerFrame());
        // A device that takes less than it was given has gone (unplugged, or its server ended).
        if (played < piece) {
            fail();
            break;
        }
    }
    return taken;
}

void AlsaOutput::interrupt() {
    interrupted_ = true;
}

void AlsaOutput::setPaused(bool paused) {
    if (!started_)
        return;
    if (paused)
        out123_pause(handle_);
    else
        out123_continue(handle_);
}

// The device holds at most its buffer; that is waited out here, where a command can cut it short,
// so that out123's own drain then returns at once.
bool AlsaOutput::drain() {
    if (!started_)
        return !failure_;
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(kDeviceBufferSeconds);
    bool cut = false;
    while (!(cut = interrupted_.exchange(false)) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(kDrainPoll);
    if (!cut)
        out123_drain(handle_);
    if (out123_errcode(handle_) != OUT123_OK)
        fail();
    return !failure_;
}

void AlsaOutput::stop() {
    if (!started_)
        return;
    out123_drop(handle_);
    out123_stop(handle_);
    started_ = false;
    writtenFrames_ = 0;
}

std::int64_t AlsaOutput::heardMicroseconds() {
    const long rate = rate_;
    const auto buffered = static_cast<std::int64_t>(kDeviceBufferSeconds * rate);
    return std::max<std::int64_t>(0, writtenFrames_ - buffered) * 1'000'000 / rate;
}

} // namespace orbalon
