#pragma once

// Handing one run of the track queue to the player, and holding what is left of it when the
// player stops answering halfway, so that the next player gets the rest in album order, each
// track once.

#include "playback/PlayModes.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orbalon {

class TWinAmpControl;

// A run with its tracks' file names fixed when it starts: a run held for the next player stays
// the album it was started on, whatever the window shows by then.
struct QueueDelivery {
    bool clearFirst = false;
    std::vector<std::string> files;
    bool playAfter = false;

    bool operator==(const QueueDelivery&) const = default;
};

// The run's tracks by their file names; a track trackPath has no name for is left out.
QueueDelivery DeliveryOf(const QueueRun& run,
                         const std::function<std::optional<std::string>(int)>& trackPath);

// Sends the delivery, in order, to the window winAmp found last. At the first message left
// unanswered it stops and returns what is left, that message included (the player may not have
// taken it); nothing once everything went.
std::optional<QueueDelivery> Deliver(TWinAmpControl& winAmp, QueueDelivery delivery);

} // namespace orbalon
