#include "player/PlayerEngine.h"

#include "player/NullOutput.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>

namespace orbalon {

namespace {

// A tenth of a second of sound per write, what a sound server asks for at a time: the thread and
// the server each wake once for it, instead of once per frame of the stream. The thread sleeps on
// the output between writes; a command cuts the sleep short (interrupt).
constexpr std::int64_t kChunksPerSecond = 10;
constexpr std::int64_t kFadeSeconds = 1;
// Positions are told in milliseconds of 32 bits: a jump farther than that is past any entry's
// end, and keeping jumps below it keeps every position sum and sample count within 64 bits.
constexpr std::int64_t kFarthestJumpUs = std::int64_t{INT32_MAX} * 1000;

void SayOnStandardError(const std::string& message) {
    std::cerr << "orbalon-player: " << message << "\n";
}

std::int64_t FramesToUs(std::int64_t frames, long rate) {
    return frames * 1'000'000 / rate;
}

std::int64_t UsToFrames(std::int64_t us, long rate) {
    return us / 1'000'000 * rate + us % 1'000'000 * rate / 1'000'000;
}

std::int32_t ToMs(std::int64_t us) {
    return static_cast<std::int32_t>(std::min<std::int64_t>(us / 1000, INT32_MAX));
}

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

bool PlayerEngine::end(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    quit_ = true;
    wakeThread();
    if (!thread_.joinable())
        return true;
    if (!ended_.wait_for(lock, limit, [this] { return threadEnded_; }))
        return false;
    lock.unlock();
    thread_.join();
    return true;
}

void PlayerEngine::run(std::unique_ptr<AudioOutput> output, EngineEvents events) {
    {
        std::lock_guard lock(mutex_);
        output_ = std::move(output);
        events_ = std::move(events);
        if (!events_.failed)
            events_.failed = SayOnStandardError;
    }
    thread_ = std::thread([this] { loop(); });
}

void PlayerEngine::wakeThread() {
    wake_.notify_all();
    if (output_)
        output_->interrupt();
    notifyChanged();
}

void PlayerEngine::notifyChanged() {
    if (events_.changed)
        events_.changed();
}

void PlayerEngine::restartCurrent() {
    state_ = PlayState::Playing;
    fading_ = false;
    seekTo_.reset();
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
    if (state_ == PlayState::Playing) {
        pausedAtUs_ = positionUs();
        state_ = PlayState::Paused;
    } else if (state_ == PlayState::Paused)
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
    notifyChanged();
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

void PlayerEngine::seek(std::int64_t microseconds) {
    std::lock_guard lock(mutex_);
    if (state_ == PlayState::Stopped)
        return;
    seekTo_ = std::clamp<std::int64_t>(microseconds, 0, kFarthestJumpUs);
    pausedAtUs_ = *seekTo_;
    ++jumps_;
    wakeThread();
}

void PlayerEngine::setVolume(double volume) {
    std::lock_guard lock(mutex_);
    if (std::isnan(volume))
        return;
    const double gain = std::clamp(volume, 0.0, 1.0);
    if (gain == volume_)
        return;
    volume_ = gain;
    notifyChanged();
}

std::int64_t PlayerEngine::heardInEntryUs() const {
    const long rate = decoder_->format().rate;
    return entryStartUs_ + std::max<std::int64_t>(0, output_->heardMicroseconds() -
                                                         FramesToUs(entryStartFrame_, rate));
}

std::int32_t PlayerEngine::positionMs() {
    std::lock_guard lock(mutex_);
    return state_ == PlayState::Stopped ? -1 : ToMs(positionUs());
}

std::int64_t PlayerEngine::positionUs() const {
    if (state_ == PlayState::Paused)
        return pausedAtUs_;
    if (seekTo_)
        return *seekTo_;
    // Asked for but not started yet: the entry is at its beginning.
    if (streamRequest_ != request_ || !output_)
        return 0;
    return heardInEntryUs();
}

PlayState PlayerEngine::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

PlayerStatus PlayerEngine::status() const {
    std::lock_guard lock(mutex_);
    return {
        state_, playlist_.entries().size(), playlist_.current(), playlist_.currentName(), volume_,
        jumps_};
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
    std::unique_lock lock(mutex_);
    while (!quit_) {
        if (state_ == PlayState::Stopped) {
            closeStream(lock);
            wake_.wait(lock, [this] { return quit_ || state_ != PlayState::Stopped; });
        } else if (streamRequest_ != request_) {
            openCurrent(lock);
        } else if (seekTo_) {
            applySeek(lock);
        } else if (state_ == PlayState::Paused) {
            setOutputPaused(true);
            wake_.wait(lock, [this] {
                return quit_ || state_ != PlayState::Paused || streamRequest_ != request_ ||
                       seekTo_;
            });
        } else {
            setOutputPaused(false);
            playChunk(lock);
        }
    }
    closeStream(lock);
    threadEnded_ = true;
    ended_.notify_all();
}

std::unique_ptr<TrackDecoder> PlayerEngine::detachStream() {
    if (!decoder_)
        return nullptr;
    output_->stop();
    pending_ = {};
    streamRequest_ = 0;
    outputPaused_ = false;
    return std::move(decoder_);
}

void PlayerEngine::closeStream(std::unique_lock<std::mutex>& lock) {
    CloseUnlocked(detachStream(), lock);
}

void PlayerEngine::CloseUnlocked(std::unique_ptr<TrackDecoder> decoder,
                                 std::unique_lock<std::mutex>& lock) {
    if (!decoder)
        return;
    lock.unlock();
    decoder.reset();
    lock.lock();
}

void PlayerEngine::openCurrent(std::unique_lock<std::mutex>& lock) {
    auto finished = detachStream();
    const auto wanted = request_;
    const std::string name = playlist_.currentName();
    // Closing and opening may wait on the disk for a while; commands must not wait for it.
    lock.unlock();
    finished.reset();
    auto [decoder, why] = OpenTrackDecoder(name);
    const bool started = decoder && output_->start(decoder->format());
    lock.lock();
    if (wanted != request_ || state_ == PlayState::Stopped) {
        if (started)
            output_->stop();
        return CloseUnlocked(std::move(decoder), lock);
    }
    if (!decoder) {
        events_.failed("cannot play \"" + name + "\": " + why + "; passed over.");
        passOver();
        return;
    }
    // Refused by the output, the entry is not to blame: it is not passed over. Cut short by a
    // command, the next round tries again.
    if (!started) {
        if (const auto failure = output_->failure())
            outputFailed(*failure);
        return CloseUnlocked(std::move(decoder), lock);
    }
    decoder_ = std::move(decoder);
    streamRequest_ = wanted;
    streamFrames_ = entryStartFrame_ = entryStartUs_ = 0;
}

void PlayerEngine::beginStreamAt(std::int64_t microseconds) {
    outputPaused_ = false;
    streamFrames_ = entryStartFrame_ = 0;
    entryStartUs_ = microseconds;
}

bool PlayerEngine::restartStreamAt(std::int64_t microseconds) {
    output_->stop();
    beginStreamAt(microseconds);
    return output_->start(decoder_->format());
}

void PlayerEngine::applySeek(std::unique_lock<std::mutex>& lock) {
    const auto target = *seekTo_;
    const auto wanted = request_;
    const AudioFormat format = decoder_->format();
    pending_ = {};
    // The output may wait on its device to start the stream; commands must not wait for it. Until
    // the jump is done the position is the jump's target.
    lock.unlock();
    decoder_->seek(UsToFrames(target, format.rate));
    // Dropping what is queued makes the jump heard at once.
    output_->stop();
    const bool started = output_->start(format);
    lock.lock();
    if (wanted != request_)
        return;
    // Cut short by a command, the jump is made again on the next round.
    if (!started) {
        if (const auto failure = output_->failure())
            outputFailed(*failure);
        return;
    }
    if (seekTo_ == target)
        seekTo_.reset();
    beginStreamAt(target);
}

void PlayerEngine::passOver() {
    // A jump asked for belonged to the entry passed over.
    seekTo_.reset();
    if (playlist_.move(direction_))
        ++request_;
    else
        state_ = PlayState::Stopped;
    notifyChanged();
}

bool PlayerEngine::outputFailed(const OutputFailure& failure) {
    const bool silently = failure.gone && output_->name() != "null";
    events_.failed(failure.what +
                   (silently ? "; playing on silently, keeping time by the clock." : "; stopped."));
    notifyChanged();
    if (!silently) {
        state_ = PlayState::Stopped;
        return false;
    }
    const auto position = decoder_ && streamRequest_ == request_ ? heardInEntryUs() : 0;
    output_->stop();
    output_ = std::make_unique<NullOutput>();
    if (decoder_)
        restartStreamAt(position);
    return true;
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
        const AudioFormat& format = decoder_->format();
        chunk_.resize(static_cast<std::size_t>(format.rate / kChunksPerSecond) *
                      format.bytesPerFrame());
        const auto space = std::span(chunk_);
        lock.unlock();
        const std::size_t filled = decoder_->read(space);
        lock.lock();
        if (wanted != request_ || state_ == PlayState::Stopped || seekTo_)
            return;
        if (filled == 0) {
            finishTrack(lock);
            return;
        }
        pending_ = space.first(filled);
        applyGain(pending_);
    }
    const auto frameBytes = decoder_->format().bytesPerFrame();
    lock.unlock();
    const std::size_t taken = output_->write(pending_);
    lock.lock();
    pending_ = pending_.subspan(taken);
    streamFrames_ += static_cast<std::int64_t>(taken / frameBytes);
    if (!pending_.empty())
        if (const auto failure = output_->failure()) {
            outputFailed(*failure);
            return;
        }
    // The fade's end is heard before the stream stops.
    if (fading_ && pending_.empty() && fadedFrames_ >= framesToFade() && wanted == request_)
        finishTrack(lock);
}

void PlayerEngine::finishTrack(std::unique_lock<std::mutex>& lock) {
    // Paused at the end of the sound, the end is not played out now: the decoder stays at its
    // end, and the track finishes when it resumes.
    if (state_ != PlayState::Playing)
        return;
    if (!fading_ && continueIntoNext(lock))
        return;
    const auto wanted = request_;
    lock.unlock();
    const bool heard = output_->drain();
    lock.lock();
    // Its end was not heard, but the entry itself was played: on through the silent sink, the
    // playlist goes on from the next entry.
    if (!heard)
        if (const auto failure = output_->failure(); failure && !outputFailed(*failure))
            return;
    // A command that came while the end was being heard has the say.
    if (wanted != request_ || state_ != PlayState::Playing)
        return;
    if (fading_ || !playlist_.move(1)) {
        state_ = PlayState::Stopped;
        notifyChanged();
        return;
    }
    direction_ = 1;
    ++request_;
    notifyChanged();
}

bool PlayerEngine::continueIntoNext(std::unique_lock<std::mutex>& lock) {
    const auto current = playlist_.current();
    if (!current || *current + 1 >= playlist_.entries().size())
        return false;
    const auto wanted = request_;
    const std::string name = playlist_.entries()[*current + 1];
    lock.unlock();
    auto decoder = OpenTrackDecoder(name).decoder;
    lock.lock();
    if (!decoder || decoder->format() != decoder_->format() || wanted != request_ ||
        state_ != PlayState::Playing) {
        CloseUnlocked(std::move(decoder), lock);
        return false;
    }
    playlist_.move(1);
    direction_ = 1;
    streamRequest_ = ++request_;
    std::swap(decoder_, decoder);
    entryStartFrame_ = streamFrames_;
    entryStartUs_ = 0;
    notifyChanged();
    // The finished entry's.
    CloseUnlocked(std::move(decoder), lock);
    return true;
}

std::int64_t PlayerEngine::framesToFade() const {
    return decoder_->format().rate * kFadeSeconds;
}

void PlayerEngine::applyGain(std::span<char> pcm) {
    if (!fading_ && volume_ == 1.0)
        return;
    const AudioFormat format = decoder_->format();
    const std::int64_t fadeFrames = framesToFade();
    const std::size_t frames = pcm.size() / format.bytesPerFrame();
    for (std::size_t f = 0; f < frames; ++f) {
        const double fade =
            fading_
                ? std::max<double>(0.0, 1.0 - static_cast<double>(fadedFrames_ + f) / fadeFrames)
                : 1.0;
        const double gain = volume_ * fade;
        for (int c = 0; c < format.channels; ++c) {
            char* at = pcm.data() + (f * format.channels + c) * sizeof(std::int16_t);
            std::int16_t sample;
            std::memcpy(&sample, at, sizeof sample);
            sample = static_cast<std::int16_t>(sample * gain);
            std::memcpy(at, &sample, sizeof sample);
        }
    }
    if (fading_)
        fadedFrames_ += static_cast<std::int64_t>(frames);
}

} // namespace orbalon
