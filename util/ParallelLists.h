#pragma once

// Lists indexed alike, entry i of each describing the same item (a track's file, number and
// title; an album's folder and year), sorted together: the order is worked out once on the
// indexes, then each list is put into it in one pass, so that a sort costs n log n comparisons
// and n moves per list rather than a swap of every list at every step.

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <type_traits>
#include <utility>
#include <vector>

namespace orbalon {

// The indexes 0 .. count - 1 sorted by before(a, b); indexes that compare equal keep their order.
template <typename Before> std::vector<std::size_t> StableOrder(std::size_t count, Before before) {
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), before);
    return order;
}

// Puts each list into the order: its entry k becomes the entry it held at order[k]. Every list
// holds order.size() entries.
template <typename... Lists>
void ApplyOrder(const std::vector<std::size_t>& order, Lists&... lists) {
    const auto reorder = [&order](auto& list) {
        std::remove_reference_t<decltype(list)> sorted;
        sorted.reserve(list.size());
        for (const std::size_t from : order)
            sorted.push_back(std::move(list[from]));
        list = std::move(sorted);
    };
    (reorder(lists), ...);
}

} // namespace orbalon
