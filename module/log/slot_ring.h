// Rings of slots: the records that share a key, in the order they were
// added, kept in a table entry by the last slot alone, whose link leads back
// to the first. Each slot has one link per kind of ring, in an array beside
// the slots; `link(slot)` gives access to it.
#pragma once

#include <cstdint>

namespace stats {

// Where a stored record lives; it keeps its slot until it is removed.
using QsoSlot = std::uint32_t;
constexpr QsoSlot kNoSlot = 0xFFFFFFFFu;

namespace ring {

template <typename Link> void Append(QsoSlot& last, QsoSlot slot, Link link) {
    if (last == kNoSlot) {
        link(slot) = slot;
    } else {
        link(slot) = link(last);
        link(last) = slot;
    }
    last = slot;
}

// The first slot from the ring's start for which `match` holds, or kNoSlot;
// `before` gets the slot ahead of it (the last one, for the first).
template <typename Link, typename Match>
QsoSlot Find(QsoSlot last, Link link, Match match, QsoSlot& before) {
    if (last == kNoSlot) {
        return kNoSlot;
    }
    QsoSlot ahead = last;
    for (QsoSlot s = link(last);; ahead = s, s = link(s)) {
        if (match(s)) {
            before = ahead;
            return s;
        }
        if (s == last) {
            return kNoSlot;
        }
    }
}

template <typename Link, typename Match> QsoSlot Find(QsoSlot last, Link link, Match match) {
    QsoSlot before;
    return Find(last, link, match, before);
}

// Takes `slot` out of the ring; `before` is the slot ahead of it. The ring
// is empty afterwards when `last` is kNoSlot.
template <typename Link> void Remove(QsoSlot& last, QsoSlot before, QsoSlot slot, Link link) {
    if (before == slot) {
        last = kNoSlot;
        return;
    }
    link(before) = link(slot);
    if (last == slot) {
        last = before;
    }
}

} // namespace ring
} // namespace stats
