#include "player/NullOutput.h"

#include <algorithm>

namespace orbalon {

namespace {

// How far the queue may run ahead of what is heard: like a small device buffer, it lets a write
// return at once while decoding keeps well ahead of the clock.
constexpr std::chrono::milliseconds kQueueLength{40};

} // namespace

bool NullOutput::start(const AudioFormat& format) {
    std::lock_guard lock(mutex_);
    interrupted_ = false;
    format_ = format;
    running_ = true;
    paused_ = false;
    writtenFrames_ = 0;
    framesAtRestart_ = 0;
    restartTime_ = clock_.now();
    return true;
}

std::int64_t NullOutput::heardFramesAt(TimePoint now) const {
    if (!running_)
        return 0;
    if (paused_)
        return framesAtRestart_;
    const auto elapsedUs =
        std::chrono::duration_cast<std::chrono::microseconds>(now - restartTime_).count();
    return std::min(writtenFrames_, framesAtRestart_ + elapsedUs * format_.rate / 1'000'000);
}

void NullOutput::restartClock(TimePoint now) {
    framesAtRestart_ = heardFramesAt(now);
    restartTime_ = now;
}

NullOutput::TimePoint NullOutput::momentFrameIsHeard(std::int64_t frame) const {
    // Rounded up: at the moment returned the frame has been heard, not one short of it.
    const auto us = ((frame - framesAtRestart_) * 1'000'000 + format_.rate - 1) / format_.rate;
    return restartTime_ + std::chrono::microseconds(us);
}

std::size_t NullOutput::write(std::span<const char> pcm) {
    std::unique_lock lock(mutex_);
    if (!running_)
        return pcm.size();
    const auto now = clock_.now();
    if (!paused_ && heardFramesAt(now) >= writtenFrames_)
        restartClock(now);
    writtenFrames_ += static_cast<std::int64_t>(pcm.size() / format_.bytesPerFrame());
    const auto queueFrames = kQueueLength.count() * format_.rate / 1000;
    // Wait until the queue is short again. The sound is queued already, so a wait cut short
    // loses nothing.
    while (running_ && !paused_ && !interrupted_ &&
           writtenFrames_ - queueFrames > heardFramesAt(clock_.now()))
        clock_.waitUntil(wake_, lock, momentFrameIsHeard(writtenFrames_ - queueFrames));
    interrupted_ = false;
    return pcm.size();
}

void NullOutput::setPaused(bool paused) {
    std::lock_guard lock(mutex_);
    if (!running_ || paused == paused_)
        return;
    const auto now = clock_.now();
    restartClock(now);
    paused_ = paused;
    wake_.notify_all();
}

bool NullOutput::drain() {
    std::unique_lock lock(mutex_);
    while (running_ && !paused_ && !interrupted_ && heardFramesAt(clock_.now()) < writtenFrames_)
        clock_.waitUntil(wake_, lock, momentFrameIsHeard(writtenFrames_));
    interrupted_ = false;
    return true;
}

void NullOutput::stop() {
    std::lock_guard lock(mutex_);
    running_ = false;
    paused_ = false;
    writtenFrames_ = 0;
    framesAtRestart_ = 0;
    wake_.notify_all();
}

void NullOutput::interrupt() {
    std::lock_guard lock(mutex_);
    interrupted_ = true;
    wake_.notify_all();
}

std::int64_t NullOutput::heardMicroseconds() {
    std::lock_guard lock(mutex_);
    return heardFramesAt(clock_.now()) * 1'000'000 / format_.rate;
}

} // namespace orbalon
