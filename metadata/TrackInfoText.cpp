/*
 * Formats plain numbers as panel texts, keeping no state between calls.
 */
#include "metadata/TrackInfoText.h"

namespace orbalon {

std::string MpegVersionText(std::uint8_t mpegVersion, std::uint8_t layer) {
    return "MPEG" + std::to_string(mpegVersion) + " Layer" + std::to_string(layer);
}

std::string FrequencyText(std::uint32_t hertz) {
    std::string text = std::to_string(hertz / 1000);
    // Adding 1000 keeps leading zeros: 22050 gives 1050, then "050", trimmed to "05". For 48000
    // nothing is left, so no comma follows.
    std::string fraction = std::to_string(1000 + hertz % 1000).substr(1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty())
        text += "," + fraction;
    return text + " Кгц";
}

std::string BitRateText(std::uint32_t kbps) {
    return std::to_string(kbps) + "кбит/с";
}

std::string TrackNumberText(const std::string& number) {
    return "Запись №" + number;
}

} // namespace orbalon
