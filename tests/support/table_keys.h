// Callsigns whose keys share a table entry of the log's or the tallies'
// indexes, found by search, so that tests can show that records which share
// an entry are still told apart by their texts.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>

#include "log/hash_keys.h"

namespace stats::testing {

// Two different callsigns for which `key` (callsign -> TableKey) gives the
// same value. A 32-bit key repeats within some 100,000 callsigns.
template <typename Key> std::pair<std::string, std::string> CallsSharingAKey(Key key) {
    std::unordered_map<TableKey, std::string> seen;
    for (unsigned i = 0;; ++i) {
        std::string call = "RA" + std::to_string(i);
        const auto [it, fresh] = seen.emplace(key(call), call);
        if (!fresh) {
            return {it->second, call};
        }
    }
}

} // namespace stats::testing
