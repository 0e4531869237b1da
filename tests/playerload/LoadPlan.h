#pragma once

// What one well-behaved client sends while the player is under load, in a shuffled order, and
// what each reply must be. The mix leaves the player as it found it, apart from the files added:
// pause toggles come in even numbers, and the other messages change nothing.

#include "platform/WindowProtocol.h"

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace player_load {

enum class Expect {
    Position, // a position query while an entry plays or is paused in it: more than 0
    Zero,     // a command, an added file or a message the player does not know: 0
};

struct LoadStep {
    Expect expect;
    orbalon::WindowMessage message;
};

struct LoadMix {
    int messages = 1000;
    // Even, so that the player ends playing or paused as it started.
    int pauseToggles = 40;
    int unknownMessages = 60;
    // Each one a WM_COPYDATA append of the next of these, round and round from firstFile.
    std::vector<std::string> filesToAdd;
    std::size_t firstFile = 0;
    int adds = 2;
};

// The mix's messages in an order drawn from random; the rest of the count are position queries.
std::vector<LoadStep> ShuffledLoad(const LoadMix& mix, std::mt19937& random);

// False for no reply, and for a reply other than the message calls for.
bool IsRightReply(Expect expect, std::optional<std::int32_t> reply);

} // namespace player_load
