#pragma once

// The player on the session bus, as desktops expect a media player to be there: the root and
// Player interfaces of MPRIS 2 at /org/mpris/MediaPlayer2, under the name
// org.mpris.MediaPlayer2.orbalon. The bus is driven from the player's own event loop (descriptor,
// events, timeout, then process), and every change, wherever it came from, is sent as
// PropertiesChanged at the next process. The loop never waits on a file: commands are posted to
// PlayerCommands, and the current entry's tags are read on a file worker and published when in.

#include "player/FileWorker.h"
#include "player/PlayerCommands.h"
#include "player/PlayerEngine.h"
#include "player/TrackMetadata.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct sd_bus;
struct sd_bus_slot;
struct sd_bus_message;

namespace orbalon {

class Mpris {
public:
    // Connects to the session bus and takes the player's name there; nothing, with the reason in
    // why, when there is no session bus or the name is taken. Status is read from engine, commands
    // go to commands; wake is called from the worker's thread when tags are in, so that the loop
    // calls process() soon.
    static std::unique_ptr<Mpris> Connect(PlayerEngine& engine, PlayerCommands& commands,
                                          std::function<void()> wake, std::string& why);
    ~Mpris();
    Mpris(const Mpris&) = delete;
    Mpris& operator=(const Mpris&) = delete;

    int descriptor() const;
    // The poll() events to wait for on the descriptor.
    short events() const;
    // How long the loop may wait before process() is due anyway; nothing: until the descriptor
    // is ready.
    std::optional<std::chrono::milliseconds> timeout() const;
    // Answers every call that has come and publishes the changes. False, said on standard error,
    // when the connection to the bus has been lost: the loop then lets it be.
    bool process();

    // The interfaces' handlers, reached through the bus's tables.
    struct Handlers;

private:
    // What the desktop is told of an entry.
    struct Track {
        TrackMetadata tags;
        // The album's cover picture; empty for none.
        std::string artUrl;
    };
    // Where the worker leaves what it read; shared with it, as it may outlive the bus.
    struct TrackBox;

    Mpris(sd_bus* bus, PlayerEngine& engine, PlayerCommands& commands, std::function<void()> wake);

    // Tells the bus what has changed since the last time.
    void publishChanges();

    // The current entry's tags when they are in; nothing while they are being read (the read is
    // asked for here). An empty track with no current entry.
    std::optional<Track> currentTrack(const PlayerStatus& status);

    sd_bus* bus_;
    sd_bus_slot* rootSlot_ = nullptr;
    sd_bus_slot* playerSlot_ = nullptr;
    PlayerEngine& engine_;
    PlayerCommands& commands_;
    PlayerStatus published_;
    bool publishedTrackIn_ = true;
    std::shared_ptr<TrackBox> box_;
    std::unique_ptr<FileWorker> reader_;
};

// Mpris::Connect, saying on standard error when there is no bus: the player then plays on unseen.
std::unique_ptr<Mpris> ConnectToSessionBus(PlayerEngine& engine, PlayerCommands& commands,
                                           std::function<void()> wake);

} // namespace orbalon
