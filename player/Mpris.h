#pragma once

// The player on the session bus, as desktops expect a media player to be there: the root and
// Player interfaces of MPRIS 2 at /org/mpris/MediaPlayer2, under the name
// org.mpris.MediaPlayer2.orbalon. The bus is driven from the player's own event loop (descriptor,
// events, timeout, then process), and every change, wherever it came from, is sent as
// PropertiesChanged at the next process.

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
    // why, when there is no session bus or the name is taken. quit is called for Quit.
    static std::unique_ptr<Mpris> Connect(PlayerEngine& engine, std::function<void()> quit,
                                          std::string& why);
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
    Mpris(sd_bus* bus, PlayerEngine& engine, std::function<void()> quit);

    // Tells the bus what has changed since the last time.
    void publishChanges();

    // The metadata of the current entry, read once per entry.
    const TrackMetadata& currentMetadata(const PlayerStatus& status);
    std::string currentTrackId(const PlayerStatus& status) const;

    sd_bus* bus_;
    sd_bus_slot* rootSlot_ = nullptr;
    sd_bus_slot* playerSlot_ = nullptr;
    PlayerEngine& engine_;
    std::function<void()> quit_;
    PlayerStatus published_;
    std::string metadataPath_;
    TrackMetadata metadata_;
};

// Mpris::Connect, saying on standard error when there is no bus: the player then plays on unseen.
std::unique_ptr<Mpris> ConnectToSessionBus(PlayerEngine& engine, std::function<void()> quit);

} // namespace orbalon
