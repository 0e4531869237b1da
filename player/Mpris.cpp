/*
 * Puts the player on the session bus as an MPRIS object, so that a desktop can show and steer it.
 * Connect registers two tables of handlers on one object path; the caller's loop then waits on
 * descriptor, events and timeout and calls process, which dispatches incoming calls and afterwards
 * announces what changed. Accepted control calls are posted to the player's commands and answered
 * at once, while property reads ask the engine directly. Tags and cover are read by a worker and
 * handed over in TrackBox, under its mutex; the wake callback signals their arrival, and the next
 * process announces them.
 */
#include "player/Mpris.h"

#include "player/BusArguments.h"
#include "player/TrackCover.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <mutex>
#include <poll.h>
#include <string_view>
#include <systemd/sd-bus.h>
#include <time.h>
#include <vector>

namespace orbalon {

namespace {

constexpr const char* kBusName = "org.mpris.MediaPlayer2.orbalon";
constexpr const char* kObjectPath = "/org/mpris/MediaPlayer2";
constexpr const char* kRootInterface = "org.mpris.MediaPlayer2";
constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";

// With 3 entries, index 1 has a next one (2 < 3) and index 2 has none; without a current entry
// there is none either.
bool HasNext(const PlayerStatus& status) {
    return status.current && *status.current + 1 < status.entryCount;
}
bool HasPrevious(const PlayerStatus& status) {
    return status.current && *status.current > 0;
}
bool HasEntries(const PlayerStatus& status) {
    return status.entryCount > 0;
}
bool HasOpenEntry(const PlayerStatus& status) {
    return status.state != PlayState::Stopped;
}

// The Player interface's properties that follow from the status alone.
struct Flag {
    const char* name;
    bool (*value)(const PlayerStatus&);
};
// GetPlayerFlag looks values up here and ChangedProperties compares them, so a flag added here
// also needs a row of the same name in kPlayerTable.
constexpr Flag kPlayerFlags[] = {
    {"CanGoNext", HasNext},   {"CanGoPrevious", HasPrevious}, {"CanPlay", HasEntries},
    {"CanPause", HasEntries}, {"CanSeek", HasOpenEntry},
};

struct FixedFlag {
    const char* name;
    bool value;
};
// CanControl belongs to the player interface and the others to the root one; GetFixedFlag serves
// both tables.
constexpr FixedFlag kFixedFlags[] = {
    {"CanQuit", true}, {"CanRaise", false}, {"HasTrackList", false}, {"CanControl", true}};

const char* StatusName(PlayState state) {
    switch (state) {
    case PlayState::Playing:
        return "Playing";
    case PlayState::Paused:
        return "Paused";
    case PlayState::Stopped:
        break;
    }
    return "Stopped";
}

// trackIn: whether the current entry's tags were in, before and after.
std::vector<std::string> ChangedProperties(const PlayerStatus& before, const PlayerStatus& after,
                                           std::pair<bool, bool> trackIn) {
    // Going from entry 0 to entry 1 of 3 while playing gives Metadata and CanGoPrevious; CanGoNext
    // holds before and after, so it is left out. A change in jumps alone gives an empty list, as
    // publishChanges reports it with a signal of its own.
    std::vector<std::string> names;
    if (before.state != after.state)
        names.emplace_back("PlaybackStatus");
    if (before.current != after.current || before.currentName != after.currentName ||
        trackIn.first != trackIn.second)
        names.emplace_back("Metadata");
    if (before.volume != after.volume)
        names.emplace_back("Volume");
    for (const auto& [name, value] : kPlayerFlags)
        if (value(before) != value(after))
            names.emplace_back(name);
    return names;
}

// Writes one entry of an a{sv} dictionary: the key, then the value wrapped in a variant. The
// signature serves both as the variant's type and as the format for the values, which pass through
// C variable arguments unconverted, so their C types must match it exactly: "x" needs a 64-bit
// integer, "as" a count followed by that many strings. The first failure skips the remaining steps
// and is returned as a negative number.
template <typename... Values>
int AppendEntry(sd_bus_message* reply, const char* key, const char* signature, Values... values) {
    int r = sd_bus_message_open_container(reply, 'e', "sv");
    if (r >= 0)
        r = sd_bus_message_append(reply, "s", key);
    if (r >= 0)
        r = sd_bus_message_open_container(reply, 'v', signature);
    if (r >= 0)
        r = sd_bus_message_append(reply, signature, values...);
    if (r >= 0)
        r = sd_bus_message_close_container(reply);
    if (r >= 0)
        r = sd_bus_message_close_container(reply);
    return r;
}

// Fields that are empty or zero are left out instead of being sent blank; the title is sent even
// when empty.
int AppendTrack(sd_bus_message* reply, const TrackMetadata& track, const std::string& artUrl) {
    int r = AppendEntry(reply, "xesam:title", "s", track.title.c_str());
    if (r >= 0 && !artUrl.empty())
        r = AppendEntry(reply, "mpris:artUrl", "s", artUrl.c_str());
    if (r >= 0 && track.lengthMicroseconds > 0)
        r = AppendEntry(reply, "mpris:length", "x",
                        static_cast<std::int64_t>(track.lengthMicroseconds));
    // MPRIS defines the artist as a list, so the one string goes out as an array with a count of
    // 1.
    if (r >= 0 && !track.artist.empty())
        r = AppendEntry(reply, "xesam:artist", "as", 1, track.artist.c_str());
    if (r >= 0 && !track.album.empty())
        r = AppendEntry(reply, "xesam:album", "s", track.album.c_str());
    if (r >= 0 && track.trackNumber > 0)
        r = AppendEntry(reply, "xesam:trackNumber", "i",
                        static_cast<std::int32_t>(track.trackNumber));
    return r;
}

// An empty reply says that the call was taken, not that the action has been carried out.
int Done(sd_bus_message* call) {
    return sd_bus_reply_method_return(call, "");
}

} // namespace

// Held through a shared_ptr by Mpris and by each read job, so a read that ends after Mpris is gone
// still finds a mutex to lock. Once a read has been started, the fields are touched only under
// that mutex.
struct Mpris::TrackBox {
    std::mutex mutex;
    // The entry last asked for, and its tags once read.
    std::string wanted;
    // Empty while the read for wanted is still under way.
    std::optional<Track> track;
    // Cleared when the bus goes, so that a read that comes in later wakes nobody.
    std::function<void()> wake;
};

// The callbacks named in the two tables. sd-bus passes back as userdata the Mpris pointer given at
// registration and runs them inside sd_bus_process, so on the thread that calls process. A
// negative return reaches the caller as an error reply.
struct Mpris::Handlers {
    static Mpris& Of(void* userdata) { return *static_cast<Mpris*>(userdata); }
    static PlayerEngine& EngineOf(void* userdata) { return Of(userdata).engine_; }
    // Carried out in order with the window's commands.
    static int Post(sd_bus_message* call, void* userdata, PlayerRequest request) {
        // The result of the request is not waited for; it shows later in the engine's status, from
        // which publishChanges announces it.
        Of(userdata).commands_.Post(std::move(request));
        return Done(call);
    }
    static int Post(sd_bus_message* call, void* userdata, PlayerAction action) {
        return Post(call, userdata, {.action = action});
    }

    static int GetFixedFlag(sd_bus*, const char*, const char*, const char* property,
                            sd_bus_message* reply, void*, sd_bus_error*) {
        for (const auto& [name, value] : kFixedFlags)
            if (std::strcmp(name, property) == 0)
                return sd_bus_message_append(reply, "b", static_cast<int>(value));
        // Reached only if a table row names a flag that kFixedFlags lacks.
        return -ENOENT;
    }
    static int GetIdentity(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                           void*, sd_bus_error*) {
        return sd_bus_message_append(reply, "s", "Orbalon");
    }
    static int GetDesktopEntry(sd_bus*, const char*, const char*, const char*,
                               sd_bus_message* reply, void*, sd_bus_error*) {
        // By MPRIS, the name of the desktop file without its ".desktop" suffix.
        return sd_bus_message_append(reply, "s", "orbalon");
    }
    static int GetUriSchemes(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                             void*, sd_bus_error*) {
        return sd_bus_message_append(reply, "as", 1, "file");
    }
    static int GetMimeTypes(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                            void*, sd_bus_error*) {
        // The number before the strings must equal how many follow, since sd-bus has no other way
        // to tell where the variable arguments end.
        return sd_bus_message_append(reply, "as", 2, "audio/mpeg", "audio/x-mpegurl");
    }
    // Answered without doing anything, in keeping with CanRaise being false.
    static int Raise(sd_bus_message* call, void*, sd_bus_error*) { return Done(call); }
    static int Quit(sd_bus_message* call, void* userdata, sd_bus_error*) {
        return Post(call, userdata, PlayerAction::Close);
    }

    static int GetPlaybackStatus(sd_bus*, const char*, const char*, const char*,
                                 sd_bus_message* reply, void* userdata, sd_bus_error*) {
        return sd_bus_message_append(reply, "s", StatusName(EngineOf(userdata).state()));
    }
    static int GetPlayerFlag(sd_bus*, const char*, const char*, const char* property,
                             sd_bus_message* reply, void* userdata, sd_bus_error*) {
        // One copy of the status, so that the index and the entry count being compared come from
        // the same call.
        const PlayerStatus status = EngineOf(userdata).status();
        for (const auto& [name, value] : kPlayerFlags)
            if (std::strcmp(name, property) == 0)
                return sd_bus_message_append(reply, "b", static_cast<int>(value(status)));
        return -ENOENT;
    }
    // No other rate than the one the sound was made at.
    static int GetRate(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                       sd_bus_error*) {
        return sd_bus_message_append(reply, "d", 1.0);
    }
    static int GetMetadata(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                           void* userdata, sd_bus_error*) {
        Mpris& mpris = Of(userdata);
        const PlayerStatus status = mpris.engine_.status();
        // The array stays open while the entries are added; after a failure r stays negative and
        // the steps left are skipped.
        int r = sd_bus_message_open_container(reply, 'a', "{sv}");
        if (r >= 0)
            r = AppendEntry(reply, "mpris:trackid", "o", TrackIdOf(status).c_str());
        // The name is known at once; the tags follow when they are in.
        if (r >= 0 && status.current)
            r = AppendEntry(reply, "xesam:url", "s", FileUrl(status.currentName).c_str());
        // This call may itself start the read; the reply then goes out without title and length,
        // and Metadata is announced again when the tags are in. The check on current matters:
        // without an entry currentTrack gives an empty Track, whose blank title would be sent.
        const auto track = status.current ? mpris.currentTrack(status) : std::nullopt;
        if (r >= 0 && track)
            r = AppendTrack(reply, track->tags, track->artUrl);
        if (r >= 0)
            r = sd_bus_message_close_container(reply);
        return r;
    }
    static int GetVolume(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                         void* userdata, sd_bus_error*) {
        return sd_bus_message_append(reply, "d", EngineOf(userdata).status().volume);
    }
    static int SetVolume(sd_bus*, const char*, const char*, const char*, sd_bus_message* value,
                         void* userdata, sd_bus_error* error) {
        double volume = 0;
        const int r = sd_bus_message_read(value, "d", &volume);
        if (r < 0)
            return r;
        auto request = VolumeRequest(volume);
        if (!request)
            return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS,
                                    "The volume is a number from 0 to 1.");
        // Nothing is stored or announced here; the change goes out once the engine's status shows
        // the new volume.
        Of(userdata).commands_.Post(std::move(*request));
        return r;
    }
    // Stopped, the position is the start.
    static int GetPosition(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                           void* userdata, sd_bus_error*) {
        // A negative position counts as 0. The value is widened to 64 bits before it becomes
        // microseconds: 40 minutes are 2,400,000,000, more than a 32-bit int holds.
        const std::int64_t ms = std::max(0, EngineOf(userdata).positionMs());
        return sd_bus_message_append(reply, "x", ms * 1000);
    }

    static int Play(sd_bus_message* call, void* userdata, sd_bus_error*) {
        return Post(call, userdata, PlayerAction::Resume);
    }
    static int Pause(sd_bus_message* call, void* userdata, sd_bus_error*) {
        return Post(call, userdata, PlayerAction::Pause);
    }
    static int PlayPause(sd_bus_message* call, void* userdata, sd_bus_error*) {
        return Post(call, userdata, PlayerAction::PlayPause);
    }
    static int Stop(sd_bus_message* call, void* userdata, sd_bus_error*) {
        return Post(call, userdata, PlayerAction::Stop);
    }
    static int Next(sd_bus_message* call, void* userdata, sd_bus_error*) {
        return Post(call, userdata, PlayerAction::Next);
    }
    static int Previous(sd_bus_message* call, void* userdata, sd_bus_error*) {
        return Post(call, userdata, PlayerAction::Previous);
    }
    // Past the end of the entry, the next one plays, as a seek there means.
    static int Seek(sd_bus_message* call, void* userdata, sd_bus_error*) {
        // By MPRIS a signed offset in microseconds from the present position, where SetPosition
        // takes a position from the start.
        std::int64_t offset = 0;
        const int r = sd_bus_message_read(call, "x", &offset);
        if (r < 0)
            return r;
        return Post(call, userdata, JumpRequest(offset));
    }
    // Only for the entry the caller saw, and only within it (as far as its length is known yet).
    static int SetPosition(sd_bus_message* call, void* userdata, sd_bus_error*) {
        // Borrowed from the message, so valid only as long as call is.
        const char* trackId = nullptr;
        std::int64_t position = 0;
        const int r = sd_bus_message_read(call, "ox", &trackId, &position);
        if (r < 0)
            return r;
        Mpris& mpris = Of(userdata);
        const PlayerStatus status = mpris.engine_.status();
        // The tags may still be on their way; the length is then passed as 0, meaning not known.
        const auto track = status.current ? mpris.currentTrack(status) : std::nullopt;
        auto request =
            PositionRequest(trackId, position, status, track ? track->tags.lengthMicroseconds : 0);
        // A request that is turned down gets the same empty reply as one carried out, not an
        // error: MPRIS wants calls for a track that is no longer current to be ignored.
        return request ? Post(call, userdata, std::move(*request)) : Done(call);
    }
    // The file is read on the commands' worker; the call is answered at once.
    static int OpenUri(sd_bus_message* call, void* userdata, sd_bus_error* error) {
        const char* uri = nullptr;
        const int r = sd_bus_message_read(call, "s", &uri);
        if (r < 0)
            return r;
        // Here, unlike in SetPosition, a refusal is reported to the caller as an error.
        auto request = OpenRequest(uri);
        if (!request)
            return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS,
                                    "Only file:// URLs name what the player can open.");
        return Post(call, userdata, std::move(*request));
    }
};

namespace {

using H = Mpris::Handlers;
// The new value is sent along in PropertiesChanged. sd-bus refuses to announce a property without
// such a mark, so each name ChangedProperties can return needs it in its row.
constexpr auto kChanges = SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE;
// For values that stay the same while the object is on the bus, so that callers may keep them
// after one read.
constexpr auto kConst = SD_BUS_VTABLE_PROPERTY_CONST;

// sd-bus keeps a pointer to the table, not a copy, so the table has to outlive the registration;
// at namespace scope it does.
const sd_bus_vtable kRootTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Raise", "", "", H::Raise, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Quit", "", "", H::Quit, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_PROPERTY("CanQuit", "b", H::GetFixedFlag, 0, kConst),
    SD_BUS_PROPERTY("CanRaise", "b", H::GetFixedFlag, 0, kConst),
    SD_BUS_PROPERTY("HasTrackList", "b", H::GetFixedFlag, 0, kConst),
    SD_BUS_PROPERTY("Identity", "s", H::GetIdentity, 0, kConst),
    SD_BUS_PROPERTY("DesktopEntry", "s", H::GetDesktopEntry, 0, kConst),
    SD_BUS_PROPERTY("SupportedUriSchemes", "as", H::GetUriSchemes, 0, kConst),
    SD_BUS_PROPERTY("SupportedMimeTypes", "as", H::GetMimeTypes, 0, kConst),
    SD_BUS_VTABLE_END,
};

// The signatures must agree with the handlers: SetPosition reads "ox" and GetPosition appends "x".
// The offset of 0 in the property rows matters too, as sd-bus adds it to userdata, which the
// handlers cast straight to Mpris.
const sd_bus_vtable kPlayerTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Next", "", "", H::Next, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Previous", "", "", H::Previous, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Pause", "", "", H::Pause, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("PlayPause", "", "", H::PlayPause, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Stop", "", "", H::Stop, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Play", "", "", H::Play, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Seek", "x", "", H::Seek, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SetPosition", "ox", "", H::SetPosition, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("OpenUri", "s", "", H::OpenUri, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_SIGNAL("Seeked", "x", 0),
    SD_BUS_PROPERTY("PlaybackStatus", "s", H::GetPlaybackStatus, 0, kChanges),
    SD_BUS_PROPERTY("Rate", "d", H::GetRate, 0, kConst),
    SD_BUS_PROPERTY("MinimumRate", "d", H::GetRate, 0, kConst),
    SD_BUS_PROPERTY("MaximumRate", "d", H::GetRate, 0, kConst),
    SD_BUS_PROPERTY("Metadata", "a{sv}", H::GetMetadata, 0, kChanges),
    SD_BUS_WRITABLE_PROPERTY("Volume", "d", H::GetVolume, H::SetVolume, 0,
                             kChanges | SD_BUS_VTABLE_UNPRIVILEGED),
    // Desktops ask for the position when they need it; it is not sent as it runs.
    SD_BUS_PROPERTY("Position", "x", H::GetPosition, 0, 0),
    SD_BUS_PROPERTY("CanGoNext", "b", H::GetPlayerFlag, 0, kChanges),
    SD_BUS_PROPERTY("CanGoPrevious", "b", H::GetPlayerFlag, 0, kChanges),
    SD_BUS_PROPERTY("CanPlay", "b", H::GetPlayerFlag, 0, kChanges),
    SD_BUS_PROPERTY("CanPause", "b", H::GetPlayerFlag, 0, kChanges),
    SD_BUS_PROPERTY("CanSeek", "b", H::GetPlayerFlag, 0, kChanges),
    SD_BUS_PROPERTY("CanControl", "b", H::GetFixedFlag, 0, kConst),
    SD_BUS_VTABLE_END,
};

} // namespace

// Takes over bus, which the destructor closes. wake is set without the lock because no read has
// been started yet that could share the box.
Mpris::Mpris(sd_bus* bus, PlayerEngine& engine, PlayerCommands& commands,
             std::function<void()> wake)
    : bus_(bus), engine_(engine), commands_(commands), box_(std::make_shared<TrackBox>()),
      reader_(std::make_unique<FileWorker>()) {
    box_->wake = std::move(wake);
}

Mpris::~Mpris() {
    {
        // Taking the lock waits for a read that is just calling wake; one that finishes later
        // finds it empty.
        const std::lock_guard lock(box_->mutex);
        box_->wake = nullptr;
    }
    // The slots hold references to the bus, so they go before it. The last call sends what is
    // still queued, such as the reply to Quit, and then closes the connection.
    sd_bus_slot_unref(playerSlot_);
    sd_bus_slot_unref(rootSlot_);
    sd_bus_flush_close_unref(bus_);
}

// Gives nothing, with the reason in why, when the bus cannot be opened, a table is refused or the
// name cannot be had.
std::unique_ptr<Mpris> Mpris::Connect(PlayerEngine& engine, PlayerCommands& commands,
                                      std::function<void()> wake, std::string& why) {
    sd_bus* bus = nullptr;
    int r = sd_bus_open_user(&bus);
    if (r < 0) {
        why = std::strerror(-r);
        return nullptr;
    }
    // From here on the Mpris owns the bus, so the failure return below closes it as well.
    std::unique_ptr<Mpris> mpris(new Mpris(bus, engine, commands, std::move(wake)));
    // sd-bus keeps this raw pointer for the handlers. It stays right when the unique_ptr is handed
    // on, since the object itself does not move.
    r = sd_bus_add_object_vtable(bus, &mpris->rootSlot_, kObjectPath, kRootInterface, kRootTable,
                                 mpris.get());
    if (r >= 0)
        r = sd_bus_add_object_vtable(bus, &mpris->playerSlot_, kObjectPath, kPlayerInterface,
                                     kPlayerTable, mpris.get());
    // Asked for last, so that whoever sees the name appear finds both interfaces in place. With no
    // flags, a name held by another process gives -EEXIST instead of a place in a queue.
    if (r >= 0)
        r = sd_bus_request_name(bus, kBusName, 0);
    if (r < 0) {
        why = r == -EEXIST ? std::string(kBusName) + " is taken" : std::strerror(-r);
        return nullptr;
    }
    // The state at this point is the baseline: only what differs from it later is announced.
    mpris->published_ = engine.status();
    return mpris;
}

// Failure is reported on stderr and nowhere else; the caller gets a null pointer and has to do
// without the bus.
std::unique_ptr<Mpris> ConnectToSessionBus(PlayerEngine& engine, PlayerCommands& commands,
                                           std::function<void()> wake) {
    std::string why;
    auto mpris = Mpris::Connect(engine, commands, std::move(wake), why);
    if (!mpris)
        std::cerr << "orbalon-player: not on the session bus (" << why
                  << "); the desktop cannot see or steer the player.\n";
    return mpris;
}

// For the caller's poll, together with events and timeout. Those two change as sd-bus works, so
// they have to be asked anew before each wait.
int Mpris::descriptor() const {
    return sd_bus_get_fd(bus_);
}

short Mpris::events() const {
    const int events = sd_bus_get_events(bus_);
    // On an error the loop still waits for input and leaves it to process to find out what is
    // wrong and report it.
    return static_cast<short>(events < 0 ? POLLIN : events);
}

// Nothing means that the loop may wait without limit. 1 microsecond left gives (1 + 999) / 1000 =
// 1 ms, 1000 microseconds also give 1 ms, and a time already past gives 0.
std::optional<std::chrono::milliseconds> Mpris::timeout() const {
    std::uint64_t due = 0;
    if (sd_bus_get_timeout(bus_, &due) < 0 || due == UINT64_MAX)
        return std::nullopt;
    timespec now{};
    // sd-bus gives the due time as an absolute value on this clock, so no other clock may be used
    // for the difference.
    clock_gettime(CLOCK_MONOTONIC, &now);
    const auto nowUs = static_cast<std::uint64_t>(now.tv_sec) * 1'000'000 +
                       static_cast<std::uint64_t>(now.tv_nsec) / 1000;
    // Rounded up, so that the loop does not wake just before it is due and spin.
    return std::chrono::milliseconds(due > nowUs ? (due - nowUs + 999) / 1000 : 0);
}

bool Mpris::process() {
    int r = 0;
    // Each call handles at most one step, and a positive result means there may be more. Stopping
    // early could leave messages already read from the socket waiting, with nothing for poll to
    // wake on.
    while ((r = sd_bus_process(bus_, nullptr)) > 0) {
    }
    if (r < 0) {
        std::cerr << "orbalon-player: the session bus went away (" << std::strerror(-r)
                  << "); the desktop cannot see or steer the player any more.\n";
        return false;
    }
    // Reached even when no message came in, so a loop woken by new tags or a change in the engine
    // announces them here.
    publishChanges();
    return true;
}

void Mpris::publishChanges() {
    const PlayerStatus status = engine_.status();
    // Starts the read as soon as a new entry is seen, whether or not a caller has asked for
    // Metadata.
    const bool trackIn = currentTrack(status).has_value();
    if (status == published_ && trackIn == publishedTrackIn_)
        return;
    const std::vector<std::string> changed =
        ChangedProperties(published_, status, {publishedTrackIn_, trackIn});
    // Compared before published_ is overwritten, as the list above is.
    const bool jumped = status.jumps != published_.jumps;
    published_ = status;
    publishedTrackIn_ = trackIn;
    if (!changed.empty()) {
        std::vector<char*> names;
        for (const auto& name : changed)
            names.push_back(const_cast<char*>(name.c_str()));
        // The list ends with a null pointer, as sd-bus expects. The pointers borrow from the
        // strings in changed, which outlives the call.
        names.push_back(nullptr);
        // sd-bus calls the getters for the values, so what goes out is the state at this moment,
        // which may be newer than the status compared above.
        sd_bus_emit_properties_changed_strv(bus_, kObjectPath, kPlayerInterface, names.data());
    }
    if (jumped) {
        // Several jumps between two passes give one signal, carrying the position as it is now.
        const std::int64_t ms = std::max(0, engine_.positionMs());
        sd_bus_emit_signal(bus_, kObjectPath, kPlayerInterface, "Seeked", "x", ms * 1000);
    }
}

// The current entry's tags and cover, or nothing while they are being read. Without a current
// entry an empty Track comes back, so publishChanges counts it as being in, with nothing to wait
// for.
std::optional<Mpris::Track> Mpris::currentTrack(const PlayerStatus& status) {
    if (!status.current)
        return Track{};
    const std::string& name = status.currentName;
    const std::lock_guard lock(box_->mutex);
    // Also true while the read is under way, so asking again does not start another. The key is
    // the name: two entries in a row for the same file share one read.
    if (box_->wanted == name)
        return box_->track;
    box_->wanted = name;
    // Dropped before the new read starts, so that the last entry's tags are not shown under the
    // new name.
    box_->track.reset();
    // A read stuck on another entry's file must not hold this one up.
    if (reader_->Busy())
        reader_ = std::make_unique<FileWorker>();
    // The job holds copies of the box pointer and the name and does not touch this, so it may
    // outlive Mpris. It reads the file before taking the lock, so the bus thread does not wait for
    // the disk. It must not run within this call, which already holds the mutex.
    reader_->Run([box = box_, name] {
        Track track{ReadTrackMetadata(name), CoverUrlOf(name)};
        const std::lock_guard lock(box->mutex);
        // If B is asked for while A is being read, A's result finds wanted set to B and is
        // dropped.
        if (box->wanted != name)
            return;
        box->track = std::move(track);
        // Called under the mutex, so the destructor cannot clear it midway. For the same reason
        // wake must not lead back into currentTrack on this thread, which would lock the mutex a
        // second time.
        if (box->wake)
            box->wake();
    });
    return std::nullopt;
}

} // namespace orbalon
