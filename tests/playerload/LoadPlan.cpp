#include "LoadPlan.h"

#include "RawWindowClient.h"

#include <algorithm>
#include <array>

namespace player_load {

namespace {

using orbalon::WinAmpRequest;
using orbalon::WindowMessage;
using orbalon::WM_COMMAND;
using orbalon::WM_COPYDATA;
using orbalon::WM_USER;

// Messages the player answers with 0 and nothing else: a query and a button it does not have, a
// message it does not take, a record of a kind it does not know.
const std::array<WindowMessage, 4> kUnknownMessages{{
    {WM_USER, 0, 104, 0, {}},
    {WM_COMMAND, 12345, 0, 0, {}},
    {0x0010, 0, 0, 0, {}},
    {WM_COPYDATA, 0, 0, 7, std::string("x\0", 2)},
}};

WindowMessage AddFile(const std::string& name) {
    return {WM_COPYDATA, 0, 0, orbalon::kAddFileDataKind, name + '\0'};
}

} // namespace

std::vector<LoadStep> ShuffledLoad(const LoadMix& mix, std::mt19937& random) {
    std::vector<LoadStep> steps;
    for (int i = 0; i < mix.pauseToggles; ++i)
        steps.push_back({Expect::Zero, Message(WinAmpRequest::Pause)});
    for (int i = 0; i < mix.unknownMessages; ++i)
        steps.push_back({Expect::Zero, kUnknownMessages[i % kUnknownMessages.size()]});
    for (int i = 0; i < mix.adds; ++i) {
        const auto& file = mix.filesToAdd[(mix.firstFile + i) % mix.filesToAdd.size()];
        steps.push_back({Expect::Zero, AddFile(file)});
    }
    while (steps.size() < static_cast<std::size_t>(mix.messages))
        steps.push_back({Expect::Position, Message(WinAmpRequest::GetPlayingTime)});
    std::shuffle(steps.begin(), steps.end(), random);
    return steps;
}

bool IsRightReply(Expect expect, std::optional<std::int32_t> reply) {
    if (!reply)
        return false;
    return expect == Expect::Position ? *reply > 0 : *reply == 0;
}

} // namespace player_load
