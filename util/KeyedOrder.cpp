/*
 * Sorts indexes and leaves the keys where they are: KeyedOrder numbers them, Orderer rearranges
 * the numbers in place, and the result is copied out. Sort skips the bytes a run shares, reads the
 * next eight of each key into a number, sorts by it and recurses into each group with the same
 * number. A run whose numbers all agree is settled by full comparison, then by tieBefore.
 */
#include "util/KeyedOrder.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace orbalon {

namespace {

struct Ranked {
    std::uint64_t head; // eight bytes of the key, big-endian, so that numbers order as the bytes
    std::uint32_t index;
};

class Orderer {
public:
    Orderer(const std::vector<std::string>& keys, const TieBefore& tieBefore)
        : keys_(keys), tieBefore_(tieBefore) {}

    // Orders a run whose keys agree on their first depth bytes.
    void Sort(std::span<Ranked> run, std::size_t depth) const {
        if (run.size() < 2)
            return;
        depth = SharedBeginning(run, depth);
        for (Ranked& item : run)
            item.head = HeadAt(keys_[item.index], depth);
        std::sort(run.begin(), run.end(),
                  [](const Ranked& a, const Ranked& b) { return a.head < b.head; });
        if (run.front().head == run.back().head) {
            // Equal keys, or keys that differ only in where they end among zero bytes.
            std::sort(run.begin(), run.end(),
                      [this](const Ranked& a, const Ranked& b) { return Before(a, b); });
            return;
        }
        // Each group is smaller than the run, since at least two heads differ, so the recursion
        // ends. "Part 1", "Part 2" and "Part 10" share five bytes, and their heads then differ.
        for (auto from = run.begin(); from != run.end();) {
            const auto to = std::find_if(
                from, run.end(), [&](const Ranked& item) { return item.head != from->head; });
            Sort({from, to}, depth);
            from = to;
        }
    }

private:
    // How many bytes every key of the run begins with, knowing they share depth.
    std::size_t SharedBeginning(std::span<const Ranked> run, std::size_t depth) const {
        const std::string_view first = keys_[run.front().index];
        std::size_t shared = first.size();
        for (const Ranked& item : run.subspan(1)) {
            const std::string_view key = keys_[item.index];
            const std::size_t end = std::min(shared, key.size());
            // Neither range is empty backwards or overrun: every key holds at least depth bytes,
            // and end is capped by both lengths.
            shared = std::mismatch(first.begin() + depth, first.begin() + end, key.begin() + depth)
                         .first -
                     first.begin();
            if (shared == depth)
                break;
        }
        return shared;
    }

    static std::uint64_t HeadAt(std::string_view key, std::size_t depth) {
        std::uint64_t head = 0;
        // Bytes past the end count as zero, which puts "Part 1" before "Part 10".
        for (std::size_t k = depth; k < depth + 8; ++k)
            head = head << 8 | (k < key.size() ? static_cast<unsigned char>(key[k]) : 0U);
        return head;
    }

    // std::string compares bytes as unsigned, so this agrees with the order of the heads.
    // tieBefore must be a strict ordering, as std::sort requires.
    bool Before(const Ranked& a, const Ranked& b) const {
        if (const int order = keys_[a.index].compare(keys_[b.index]); order != 0)
            return order < 0;
        return tieBefore_(a.index, b.index);
    }

    const std::vector<std::string>& keys_;
    const TieBefore& tieBefore_;
};

} // namespace

std::vector<std::uint32_t> KeyedOrder(const std::vector<std::string>& keys,
                                      const TieBefore& tieBefore) {
    std::vector<Ranked> ranked(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        ranked[i].index = static_cast<std::uint32_t>(i);
    Orderer(keys, tieBefore).Sort(ranked, 0);
    std::vector<std::uint32_t> order;
    order.reserve(ranked.size());
    for (const Ranked& item : ranked)
        order.push_back(item.index);
    return order;
}

} // namespace orbalon
