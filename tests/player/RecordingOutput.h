#pragma once

// A sound output for the engine's tests: it takes every write at once (so a track plays in as
// long as it takes to decode), keeps what it was given, and fails when told to.

#include "player/AudioOutput.h"

#include <memory>
#include <mutex>
#include <vector>

namespace player_fixtures {

// What the output saw; shared, so that it outlives an output the engine lets go.
struct OutputRecord {
    mutable std::mutex mutex;
    std::vector<orbalon::AudioFormat> starts;
    std::vector<char> sound;
    int writes = 0;
    int drains = 0;
    int writesAfterFailure = 0;
};

struct Failing {
    // The write that fails, counting from 1; 0 for none.
    int atWrite = 0;
    bool gone = false;
};

class RecordingOutput : public orbalon::AudioOutput {
public:
    explicit RecordingOutput(std::shared_ptr<OutputRecord> record, Failing failing = {})
        : record_(std::move(record)), failing_(failing) {}

    std::string_view name() const override { return "recording"; }
    bool start(const orbalon::AudioFormat& format) override {
        std::lock_guard lock(record_->mutex);
        record_->starts.push_back(format);
        format_ = format;
        return true;
    }
    std::size_t write(std::span<const char> pcm) override {
        std::lock_guard lock(record_->mutex);
        if (failure_) {
            ++record_->writesAfterFailure;
            return 0;
        }
        if (++record_->writes == failing_.atWrite) {
            failure_ = orbalon::OutputFailure{"the test device broke", failing_.gone};
            return 0;
        }
        record_->sound.insert(record_->sound.end(), pcm.begin(), pcm.end());
        writtenFrames_ += static_cast<std::int64_t>(pcm.size() / format_.bytesPerFrame());
        return pcm.size();
    }
    void setPaused(bool) override {}
    bool drain() override {
        std::lock_guard lock(record_->mutex);
        ++record_->drains;
        return !failure_;
    }
    void stop() override {}
    void interrupt() override {}
    std::optional<orbalon::OutputFailure> failure() override {
        std::lock_guard lock(record_->mutex);
        return failure_;
    }
    std::int64_t heardMicroseconds() override {
        std::lock_guard lock(record_->mutex);
        return writtenFrames_ * 1'000'000 / format_.rate;
    }

private:
    std::shared_ptr<OutputRecord> record_;
    Failing failing_;
    orbalon::AudioFormat format_;
    std::optional<orbalon::OutputFailure> failure_;
    std::int64_t writtenFrames_ = 0;
};

} // namespace player_fixtures
