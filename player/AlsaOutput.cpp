#include "player/AlsaOutput.h"

#include <algorithm>
#include <out123.h>

namespace orbalon {

namespace {

// The device buffer asked for: a pause or stop is heard within it.
constexpr double kDeviceBufferSeconds = 0.1;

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

bool AlsaOutput::start(const AudioFormat& format) {
    stop();
    started_ =
        out123_start(handle_, format.rate, format.channels, MPG123_ENC_SIGNED_16) == OUT123_OK;
    format_ = format;
    rate_ = format.rate;
    writtenFrames_ = 0;
    return started_;
}

std::size_t AlsaOutput::write(std::span<const char> pcm) {
    if (!started_)
        return pcm.size();
    const std::size_t played = out123_play(handle_, const_cast<char*>(pcm.data()), pcm.size());
    writtenFrames_ += static_cast<std::int64_t>(played / format_.bytesPerFrame());
    // A device that takes nothing any more has gone; what is left is dropped, not retried.
    return pcm.size();
}

// out123 offers no way to cut a blocked play short; it returns within the device buffer.
void AlsaOutput::interrupt() {}

void AlsaOutput::setPaused(bool paused) {
    if (!started_)
        return;
    if (paused)
        out123_pause(handle_);
    else
        out123_continue(handle_);
}

void AlsaOutput::drain() {
    if (started_)
        out123_drain(handle_);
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
