#include "player/PlayerEngine.h"

#include <algorithm>
#include <cstring>

namespace orbalon {

namespace {

// One MPEG layer III frame's worth of sound per write, about 26 ms at 44.1 kHz. The thread sleeps
// on the output between writes; a command cuts the sleep short (interrupt), except on outputs
// that cannot be interrupted, where this bounds how long it waits.
constexpr std::size_t kChunkFrames = 1152;
constexpr std::size_t kMaxChannels = 2;
constexpr std::int64_t kFadeSeconds = 1;

} // namespace

PlayerEngine::~PlayerEngine() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        wakeThread();
    }
    if (thread_.joinable())
        thread_.join();
}

void PlayerEngine::run(std::unique_ptr<AudioOutput> output) {
    {
        std::lock_guard lock(mutex_);
        output_ = std::move(output);
    }
    thread_ = std::thread([this] { loop(); });
}

void PlayerEngine::wakeThread() {
    wake_.notify_all();
    if (output_)
        output_->interrupt();
}

void PlayerEngine::restartCurrent() {
    state_ = PlayState::Playing;
    fading_ = false;
    ++request_;
}

void PlayerEngine::play() {
    std::lock_guard lock(mutex_);
    if (playlist_.empty())
        return;
    direction_ = 1;
    restartCurrent();
    wakeThread();
}

void PlayerEngine::togglePause() {
    std::lock_guard lock(mutex_);
    if (state_ == PlayState::Playing)
        state_ = PlayState::Paused;
    else if (state_ == PlayState::Paused)
        state_ = PlayState::Playing;
    wakeThread();
}

void PlayerEngine::stop() {
    std::lock_guard lock(mutex_);
    state_ = PlayState::Stopped;
    fading_ = false;
    wakeThread();
}

void PlayerEngine::next() {
    std::lock_guard lock(mutex_);
    if (!playlist_.move(1))
        return;
    direction_ = 1;
    if (state_ != PlayState::Stopped)
        restartCurrent();
    wakeThread();
}

void PlayerEngine::previous() {
    std::lock_guard lock(mutex_);
    if (!playlist_.move(-1))
        return;
    direction_ = -1;
    if (state_ != PlayState::Stopped)
        restartCurrent();
    wakeThread();
}

void PlayerEngine::stopWithFadeout() {
    std::lock_guard lock(mutex_);
    if (state_ == PlayState::Paused) {
        // Nothing is heard that could fade.
        state_ = PlayState::Stopped;
    } else if (state_ == PlayState::Playing && !fading_) {
        fading_ = true;
        fadedFrames_ = 0;
    }
    wakeThread();
}

void PlayerEngine::clearPlaylist() {
    std::lock_guard lock(mutex_);
    playlist_.clear();
    state_ = PlayState::Stopped;
    fading_ = false;
    wakeThread();
}

void PlayerEngine::append(const std::vector<std::string>& names) {
    std::lock_guard lock(mutex_);
    playlist_.append(names);
}

void PlayerEngine::replaceAndPlay(const std::vector<std::string>& names) {
    std::lock_guard lock(mutex_);
    playlist_.clear();
    playlist_.append(names);
    state_ = PlayState::Stopped;
    if (!playlist_.empty()) {
        direction_ = 1;
        restartCurrent();
    }
    wakeThread();
}

std::int32_t PlayerEngine::positionMs() {
    std::lock_guard lock(mutex_);
    if (state_ == PlayState::Stopped)
        return -1;
    // Asked for but not started yet: the entry is at its beginning.
    if (streamRequest_ != request_ || !output_)
        return 0;
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(output_->heardMicroseconds() / 1000, INT32_MAX));
}

PlayState PlayerEngine::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

std::vector<std::string> PlayerEngine::entries() const {
    std::lock_guard lock(mutex_);
    return playlist_.entries();
}

std::optional<std::size_t> PlayerEngine::currentIndex() const {
    std::lock_guard lock(mutex_);
    return playlist_.current();
}

void PlayerEngine::loop() {
    chunk_.resize(kChunkFrames * kMaxChannels * sizeof(std::int16_t));
    std::unique_lock lock(mutex_);
    while (!quit_) {
        if (state_ == PlayState::Stopped) {
            closeStream();
            wake_.wait(lock, [this] { return quit_ || state_ != PlayState::Stopped; });
        } else if (streamRequest_ != request_) {
            openCurrent(lock);
        } else if (state_ == PlayState::Paused) {
            setOutputPaused(true);
            wake_.wait(lock, [this] {
                return quit_ || state_ != PlayState::Paused || streamRequest_ != request_;
            });
        } else {
            setOutputPaused(false);
            playChunk(lock);
        }
    }
    closeStream();
}

void PlayerEngine::closeStream() {
    if (!decoder_)
        return;
    output_->stop();
    decoder_.reset();
    pending_ = {};
    streamRequest_ = 0;
    outputPaused_ = false;
}

void PlayerEngine::openCurrent(std::unique_lock<std::mutex>& lock) {
    closeStream();
    const auto wanted = request_;
    const std::string name = playlist_.currentName();
    // Opening may read the disk for a while; commands must not wait for it.
    lock.unlock();
    auto decoder = Mp3Decoder::Open(name);
    const bool started = decoder && output_->start(decoder->format());
    lock.lock();
    if (wanted != request_ || state_ == PlayState::Stopped) {
        if (started)
            output_->stop();
        return;
    }
    if (!started) {
        passOver();
        return;
    }
    decoder_ = std::move(decoder);
    streamRequest_ = wanted;
}

void PlayerEngine::passOver() {
    if (playlist_.move(direction_))
        ++request_;
    else
        state_ = PlayState::Stopped;
}

void PlayerEngine::setOutputPaused(bool paused) {
    if (paused == outputPaused_)
        return;
    output_->setPaused(paused);
    outputPaused_ = paused;
}

void PlayerEngine::playChunk(std::unique_lock<std::mutex>& lock) {
    const auto wanted = request_;
    if (pending_.empty()) {
        const auto space =
            std::span(chunk_).first(kChunkFrames * decoder_->format().bytesPerFrame());
        lock.unlock();
        const std::size_t filled = decoder_->read(space);
        lock.lock();
        if (wanted != request_ || state_ == PlayState::Stopped)
            return;
        if (filled == 0) {
            finishTrack(lock);
            return;
        }
        pending_ = space.first(filled);
        if (fading_)
            applyFade(pending_);
    }
    lock.unlock();
    const std::size_t taken = output_->write(pending_);
    lock.lock();
    pending_ = pending_.subspan(taken);
    if (fading_ && pending_.empty() && fadedFrames_ >= framesToFade() && wanted == request_)
        state_ = PlayState::Stopped;
}

void PlayerEngine::finishTrack(std::unique_lock<std::mutex>& lock) {
    const auto wanted = request_;
    lock.unlock();
    output_->drain();
    lock.lock();
    // A command that came while the end was being heard has the say.
    if (wanted != request_ || state_ != PlayState::Playing)
        return;
    if (fading_ || !playlist_.move(1)) {
        state_ = PlayState::Stopped;
        return;
    }
    direction_ = 1;
    ++request_;
}

std::int64_t PlayerEngine::framesToFade() const {
    return decoder_->format().rate * kFadeSeconds;
}

void PlayerEngine::applyFade(std::span<char> pcm) {
    const AudioFormat format = decoder_->format();
    const std::int64_t fadeFrames = framesToFade();
    const std::size_t frames = pcm.size() / format.bytesPerFrame();
    for (std::size_t f = 0; f < frames; ++f) {
        const double gain =
            std::max<double>(0.0, 1.0 - static_cast<double>(fadedFrames_ + f) / fadeFrames);
        for (int c = 0; c < format.channels; ++c) {
            char* at = pcm.data() + (f * format.channels + c) * sizeof(std::int16_t);
            std::int16_t sample;
            std::memcpy(&sample, at, sizeof sample);
            sample = static_cast<std::int16_t>(sample * gain);
            std::memcpy(at, &sample, sizeof sample);
        }
    }
    fadedFrames_ += static_cast<std::int64_t>(frames);
}

} // namespace orbalon
