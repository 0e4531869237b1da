// Any bytes as the names of one folder, a line each: the listing's order of their keys against a
// plain comparison sort in listing order.
#include "platform/FileSystem.h"
#include "util/KeyedOrder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024)
        return 0;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> names;
    while (!input.empty()) {
        const std::size_t end = std::min(input.find('\n'), input.size());
        names.emplace_back(input.substr(0, end));
        input.remove_prefix(std::min(end + 1, input.size()));
    }
    std::vector<std::string> keys;
    for (const auto& name : names)
        keys.push_back(orbalon::FileNameKey(name));
    // The same name twice keeps its place in the input, in both orders.
    const auto tieBefore = [&](std::uint32_t a, std::uint32_t b) {
        return names[a] != names[b] ? names[a] < names[b] : a < b;
    };
    std::vector<std::uint32_t> compared(names.size());
    std::iota(compared.begin(), compared.end(), 0U);
    std::sort(compared.begin(), compared.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (orbalon::ListsBefore(names[a], names[b]) || orbalon::ListsBefore(names[b], names[a]))
            return orbalon::ListsBefore(names[a], names[b]);
        return a < b;
    });
    if (orbalon::KeyedOrder(keys, tieBefore) != compared)
        __builtin_trap();
    return 0;
}
