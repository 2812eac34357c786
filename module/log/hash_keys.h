// Hash keys of texts, and the open-addressing tables that the log and the
// score tallies keep them in (tsl::robin_map: entries live in one array, so
// no entry needs an allocation of its own).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include <tsl/robin_map.h>
#include <tsl/robin_set.h>

namespace stats {

// A text's hash state before the final mix. Equal texts give equal values,
// and texts of one length never collide, so keys made of these lose nothing.
std::uint64_t HashText(std::string_view text);

// A hash key made of hash states, well mixed in every bit.
std::uint64_t MixKey(std::uint64_t a);
std::uint64_t MixKey(std::uint64_t a, std::uint64_t b);
std::uint64_t MixKey(std::uint64_t a, std::uint64_t b, std::uint64_t c);

// The part of a mixed key that the tables store. Keys that collide in it
// share a table entry, so every lookup compares the texts themselves.
using TableKey = std::uint32_t;
inline TableKey ToTableKey(std::uint64_t mixedKey) {
    return static_cast<TableKey>(mixedKey);
}

// Table keys are mixed already.
struct TableKeyHash {
    std::size_t operator()(TableKey key) const { return key; }
};

// Texts as keys, looked up by std::string_view without making a string, or
// by a text's HashText state where that is known already.
struct TextHash {
    using is_transparent = void;
    static std::size_t FromState(std::uint64_t textState) {
        return static_cast<std::size_t>(MixKey(textState));
    }
    std::size_t operator()(std::string_view text) const { return FromState(HashText(text)); }
};
struct TextEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return a == b; }
};

// A table keyed by TableKey.
template <typename Value> using KeyedTable = tsl::robin_map<TableKey, Value, TableKeyHash>;

// Bytes of a table's bucket array.
template <typename Table> std::size_t TableBytes(const Table& table) {
    using Bucket = tsl::detail_robin_hash::bucket_entry<typename Table::value_type, false>;
    return table.bucket_count() * sizeof(Bucket);
}

} // namespace stats
