// The one hash for keys packed into 64 bits (a call's number beside a band,
// a mode or a round): every bit mixed into the low ones, from which a hash
// table takes its slot. The identity hash would put keys that differ only in
// their high bits into one run of slots.
#pragma once

#include <cstddef>
#include <cstdint>

namespace stats::robot {

struct PackedKeyHash {
    std::size_t operator()(std::uint64_t key) const {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdull;
        key ^= key >> 33;
        key *= 0xc4ceb9fe1a85ec53ull;
        key ^= key >> 33;
        return static_cast<std::size_t>(key);
    }
};

} // namespace stats::robot
