#pragma once

// The texts of the track information panel.

#include <cstdint>
#include <string>

namespace orbalon {

// "MPEG1 Layer3"
std::string MpegVersionText(std::uint8_t mpegVersion, std::uint8_t layer);
// Kilohertz with the Russian decimal comma where the rate is not a whole number of them:
// "44,1 Кгц", "22,05 Кгц", "48 Кгц", "96 Кгц".
std::string FrequencyText(std::uint32_t hertz);
// "128кбит/с"
std::string BitRateText(std::uint32_t kbps);
// "Запись №3"
std::string TrackNumberText(const std::string& number);

} // namespace orbalon
