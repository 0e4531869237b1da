#pragma once

// The player itself: a playlist, the transport commands and a thread of its own that decodes the
// current entry and feeds the sound output. Commands come from any thread and return at once;
// the thread acts on them between two chunks of sound.

#include "player/AudioOutput.h"
#include "player/Playlist.h"
#include "player/TrackDecoder.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace orbalon {

enum class PlayState { Stopped, Playing, Paused };

// What the engine tells its owner. Both may be called from any thread with the engine's lock
// held, so they must not call back into the engine.
struct EngineEvents {
    // A sound output failure, or an entry that cannot be played, said to the user; by default on
    // standard error.
    std::function<void(const std::string&)> failed;
    // Something a listener shows may have changed: the state, the entry, the playlist, the
    // volume, or the position by a jump.
    std::function<void()> changed;
};

// All a listener shows, taken at one moment; the playlist itself is not copied.
struct PlayerStatus {
    PlayState state = PlayState::Stopped;
    std::size_t entryCount = 0;
    std::optional<std::size_t> current;
    // The current entry's name; empty while the playlist is empty.
    std::string currentName;
    double volume = 1.0;
    // Counts the jumps within an entry (seeks).
    std::uint64_t jumps = 0;

    bool operator==(const PlayerStatus&) const = default;
};

class PlayerEngine {
public:
    PlayerEngine() = default;
    // Ends the sound and the thread, waiting for it however long it takes: see end().
    ~PlayerEngine();
    PlayerEngine(const PlayerEngine&) = delete;
    PlayerEngine& operator=(const PlayerEngine&) = delete;

    // Starts the thread that plays through output. Commands given before are kept and acted on.
    void run(std::unique_ptr<AudioOutput> output, EngineEvents events = {});

    // Starts the current entry from its beginning.
    void play();
    // Pauses while playing, resumes while paused; nothing while stopped.
    void togglePause();
    void stop();
    // Moves to the next or previous entry, and plays it unless stopped. Nothing at either end.
    void next();
    void previous();
    // Lowers the sound to nothing over about a second, then stops.
    void stopWithFadeout();
    // Empties the playlist; nothing plays any more.
    void clearPlaylist();
    // Appends entries; playback does not change.
    void append(const std::vector<std::string>& names);
    // The playlist becomes names and its first entry plays.
    void replaceAndPlay(const std::vector<std::string>& names);
    // Jumps within the current entry to microseconds from its beginning; nothing while stopped.
    // Past the entry's end the next one plays.
    void seek(std::int64_t microseconds);
    // The gain applied to every output, from 0 (nothing heard) to 1 (as decoded); a value that
    // is not a number is refused and the gain stays.
    void setVolume(double volume);

    // Ends the sound and the thread, waiting no longer than limit: false when the thread is still
    // inside a read or write then (a file on storage that has stopped answering), and the engine
    // must not be destroyed; the process can only end without it.
    bool end(std::chrono::milliseconds limit);

    // The playing position of the current entry in milliseconds as it is heard; held while
    // paused; -1 when nothing plays.
    std::int32_t positionMs();

    PlayState state() const;
    PlayerStatus status() const;
    std::vector<std::string> entries() const;
    std::optional<std::size_t> currentIndex() const;

private:
    void loop();
    // Ends the open stream and hands over its decoder, to be closed without the lock.
    std::unique_ptr<TrackDecoder> detachStream();
    void closeStream(std::unique_lock<std::mutex>& lock);
    // Closing a file can wait as long as reading it (on a share whose server has stopped
    // answering, a close asks the server too): no command waits with it for the lock.
    static void CloseUnlocked(std::unique_ptr<TrackDecoder> decoder,
                              std::unique_lock<std::mutex>& lock);
    void openCurrent(std::unique_lock<std::mutex>& lock);
    // Starts a new stream for the open entry at microseconds into it.
    bool restartStreamAt(std::int64_t microseconds);
    // The open stream's count starts again, microseconds into the entry.
    void beginStreamAt(std::int64_t microseconds);
    void applySeek(std::unique_lock<std::mutex>& lock);
    // Decodes a chunk when none is pending and hands the pending sound to the output.
    void playChunk(std::unique_lock<std::mutex>& lock);
    void finishTrack(std::unique_lock<std::mutex>& lock);
    // Goes on into the next entry through the open stream when it has the same format, so that
    // no gap comes between them.
    bool continueIntoNext(std::unique_lock<std::mutex>& lock);
    // Tells the user what failed, then goes on through the silent sink when the device has gone,
    // or stops. True when it goes on.
    bool outputFailed(const OutputFailure& failure);
    std::int64_t heardInEntryUs() const;
    // The position positionMs gives, in microseconds.
    std::int64_t positionUs() const;
    // The entry in the last direction of travel, when the current one cannot be played.
    void passOver();
    void restartCurrent();
    void setOutputPaused(bool paused);
    // Applies the volume and the fade to the chunk.
    void applyGain(std::span<char> pcm);
    std::int64_t framesToFade() const;
    // Tells the thread a command has come, also while it waits on the output.
    void wakeThread();
    void notifyChanged();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    Playlist playlist_;
    PlayState state_ = PlayState::Stopped;
    // Bumped whenever the current entry must start again from its beginning.
    std::uint64_t request_ = 1;
    // The request the open stream belongs to; 0 with none.
    std::uint64_t streamRequest_ = 0;
    // +1 or -1: the way the playlist was last travelled, where an unplayable entry is passed.
    int direction_ = 1;
    bool fading_ = false;
    std::int64_t fadedFrames_ = 0;
    bool quit_ = false;
    // Set by the thread as it ends; told through ended_.
    bool threadEnded_ = false;
    std::condition_variable ended_;
    double volume_ = 1.0;
    std::optional<std::int64_t> seekTo_;
    // The position told while paused: where it stood when the pause was asked for, whenever the
    // output gets to hold its sound.
    std::int64_t pausedAtUs_ = 0;
    std::uint64_t jumps_ = 0;
    EngineEvents events_;

    // Set by run() and driven by the thread, which replaces it with the silent sink, under the
    // lock, when the device has gone; commands only interrupt it and ask for the position, under
    // the lock, which outputs allow from any thread.
    std::unique_ptr<AudioOutput> output_;
    std::thread thread_;
    // The thread's own.
    std::unique_ptr<TrackDecoder> decoder_;
    std::vector<char> chunk_;
    // What of the last decoded chunk the output has not taken yet.
    std::span<char> pending_;
    bool outputPaused_ = false;
    // Frames written to the open stream, the one where the current entry begins in it (later
    // than 0 when the entry follows another without a gap), and the entry's position at that
    // frame (later than 0 after a jump). Read by positionMs under the lock.
    std::int64_t streamFrames_ = 0;
    std::int64_t entryStartFrame_ = 0;
    std::int64_t entryStartUs_ = 0;
};

} // namespace orbalon
