#include "util/KeyedOrder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <random>
#include <string>
#include <vector>

using namespace orbalon;

namespace {

// What the order must be: a plain comparison sort of the keys, the tie rule after them.
std::vector<std::uint32_t> ComparedOrder(const std::vector<std::string>& keys,
                                         const TieBefore& tieBefore) {
    std::vector<std::uint32_t> order(keys.size());
    std::iota(order.begin(), order.end(), 0U);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (const int c = keys[a].compare(keys[b]); c != 0)
            return c < 0;
        return tieBefore(a, b);
    });
    return order;
}

const TieBefore kLaterFirst = [](std::uint32_t a, std::uint32_t b) { return a > b; };

} // namespace

TEST(KeyedOrder, OrdersAsAComparisonSortDoes) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"one"},
        {"b", "a"},
        // Shared beginnings longer than eight bytes, and keys that end where others go on.
        {"АЛЬБОМ НОМЕР 10", "АЛЬБОМ НОМЕР 1", "АЛЬБОМ НОМЕР 2", "ALBUMS.TXT", "АЛЬБОМ НОМЕР 100"},
        {"abcdefgh", "abcdefg", "abcdefghi", "abcdefgh", "", "abcdefgh"},
        // Bytes above 0x7F order above ASCII, as unsigned bytes.
        {"\xFF", "\x7F", "\x80", "a"},
        // Zero bytes inside keys meet the zeros a short key is read with.
        {std::string("a\0", 2), "a", std::string("a\0\0b", 4), std::string("a\0", 2), "a"},
        // Equal keys only: the tie rule alone decides.
        {"same", "same", "same"},
    };
    for (const auto& keys : cases)
        EXPECT_EQ(KeyedOrder(keys, kLaterFirst), ComparedOrder(keys, kLaterFirst))
            << keys.size() << " keys";
}

TEST(KeyedOrder, OrdersRandomKeysOfLongSharedBeginnings) {
    std::mt19937 random(20261226);
    for (int round = 0; round < 200; ++round) {
        const std::string shared(random() % 40, 'x');
        std::vector<std::string> keys(random() % 300);
        for (auto& key : keys) {
            key = shared.substr(0, random() % (shared.size() + 1));
            for (std::size_t n = random() % 12; n > 0; --n)
                key += "ab\0\xD0z"[random() % 5];
        }
        ASSERT_EQ(KeyedOrder(keys, kLaterFirst), ComparedOrder(keys, kLaterFirst))
            << "round " << round;
    }
}
