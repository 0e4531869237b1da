/*
 * Turns a planned run into file names, then sends it step by step, reading FoundWinAmp after each
 * command to learn whether it was answered.
 */
#include "playback/QueueDelivery.h"

#include "playback/WinAmp.h"

namespace orbalon {

QueueDelivery DeliveryOf(const QueueRun& run,
                         const std::function<std::optional<std::string>(int)>& trackPath) {
    QueueDelivery delivery{run.clearFirst, {}, run.playAfter};
    delivery.files.reserve(run.tracks.size());
    for (const int track : run.tracks) {
        if (auto path = trackPath(track))
            delivery.files.push_back(std::move(*path));
    }
    return delivery;
}

std::optional<QueueDelivery> Deliver(TWinAmpControl& winAmp, QueueDelivery delivery) {
    if (delivery.clearFirst) {
        winAmp.ClearPlayList();
        if (!winAmp.FoundWinAmp)
            return delivery;
        // Dropped once answered, so that resuming the remainder does not clear files already
        // added.
        delivery.clearFirst = false;
    }
    for (auto file = delivery.files.begin(); file != delivery.files.end(); ++file) {
        winAmp.AddFileToPlayList(*file);
        if (!winAmp.FoundWinAmp) {
            // Keeps the unanswered file: if b fails among a, b, c, then b and c remain.
            delivery.files.erase(delivery.files.begin(), file);
            return delivery;
        }
    }
    delivery.files.clear();
    if (delivery.playAfter) {
        winAmp.Play();
        if (!winAmp.FoundWinAmp)
            return delivery;
    }
    return std::nullopt;
}

} // namespace orbalon
