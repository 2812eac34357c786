#include "log/qso_log.h"

#include <stdexcept>
#include <utility>

#include "rules/round.h"

namespace stats {
namespace {

// Room for one more element. The capacity doubles when it runs out: growing
// it by one would move the whole log at every append.
template <typename T> void ReserveOneMore(std::vector<T>& v) {
    if (v.size() == v.capacity()) {
        v.reserve(v.capacity() < 8 ? 8 : 2 * v.capacity());
    }
}

// Both indexes share one table. The low bits of a key, which choose its
// place in the table (up to 2^20 places), come from the call and mode alone,
// so that a record's two keys lie side by side and a change that touches both
// reads one stretch of memory, not two far apart; the high bits tell the
// index and the band or the round.
constexpr int kStationBits = 20;
constexpr TableKey kStationMask = (TableKey{1} << kStationBits) - 1;
constexpr TableKey kRoundIndex = TableKey{1} << kStationBits;

TableKey IndexKey(std::uint64_t call, std::uint64_t mode, std::uint64_t within, TableKey index) {
    return (ToTableKey(MixKey(call, mode)) & kStationMask) | index |
           (ToTableKey(MixKey(within)) << (kStationBits + 1));
}

TableKey EntryKey(std::uint64_t call, std::uint64_t mode, std::uint64_t band) {
    return IndexKey(call, mode, band, 0);
}

TableKey RoundKey(std::uint64_t call, std::uint64_t mode, std::int64_t round) {
    return IndexKey(call, mode, static_cast<std::uint64_t>(round), kRoundIndex);
}

} // namespace

TableKey EntryTableKey(std::string_view call, std::string_view mode, std::string_view band) {
    return EntryKey(HashText(call), HashText(mode), HashText(band));
}

TableKey RoundTableKey(std::string_view call, std::string_view mode, std::int64_t round) {
    return RoundKey(HashText(call), HashText(mode), round);
}

const QsoRecord& QsoLog::operator[](std::size_t i) const {
    QsoSlot slot;
    if (i < size_ / 2) {
        for (slot = first_; i > 0; --i) {
            slot = slots_[slot].next;
        }
    } else {
        for (slot = last_; i + 1 < size_; ++i) {
            slot = slots_[slot].previous;
        }
    }
    return records_[slot];
}

QsoSlot QsoLog::Find(const QsoFields& fields, TableKey entryKey, bool& entryHeld) const {
    entryHeld = false;
    const auto entry = byKey_.find(entryKey);
    if (entry == byKey_.end()) {
        return kNoSlot;
    }
    return ring::Find(
        entry->second, [&](QsoSlot s) -> const QsoSlot& { return slots_[s].nextSameEntry; },
        [&](QsoSlot s) {
            const QsoRecord& r = records_[s];
            if (r.call != fields.call || r.mode != fields.mode || r.band != fields.band) {
                return false; // a record whose key shares the table key
            }
            entryHeld = true;
            return SameRecord(r, fields);
        });
}

bool QsoLog::Contains(const QsoRecord& record) const {
    const QsoFields fields = FieldsOf(record);
    const QsoHashes hashes = HashQso(fields);
    bool entryHeld;
    return Find(fields, EntryKey(hashes.call, hashes.mode, hashes.band), entryHeld) != kNoSlot;
}

bool QsoLog::Add(const QsoFields& fields) {
    const QsoHashes hashes = HashQso(fields);
    const TableKey entryKey = EntryKey(hashes.call, hashes.mode, hashes.band);
    bool entryHeld;
    if (Find(fields, entryKey, entryHeld) != kNoSlot) {
        return false;
    }
    const std::int64_t round = RoundOf(fields.time);
    const TableKey roundKey = RoundKey(hashes.call, hashes.mode, round);
    const bool newSlot = freeSlots_ == kNoSlot;
    const QsoSlot slot = newSlot ? static_cast<QsoSlot>(records_.size()) : freeSlots_;

    // Everything that allocates comes first, so that running out of memory
    // leaves the log as it was: room for one more slot, the table entries
    // (made empty, and taken out again when a later step fails), the record
    // itself and what the listener keeps of it.
    if (newSlot) {
        if (records_.size() >= kNoSlot) {
            throw std::length_error("QsoLog: no slot left");
        }
        ReserveOneMore(records_);
        ReserveOneMore(slots_);
    }
    bool entryMade = false;
    bool roundEntryMade = false;
    bool recordMade = false;
    try {
        entryMade = byKey_.try_emplace(entryKey, kNoSlot).second;
        if (round != kNoRound) {
            roundEntryMade = byKey_.try_emplace(roundKey, kNoSlot).second;
        }
        // Made in its slot, so that its texts are copied once.
        recordMade = true;
        if (newSlot) {
            records_.emplace_back(fields);
        } else {
            records_[slot].Assign(fields);
        }
        if (listener_ != nullptr) {
            listener_->PrepareAdd(records_[slot], hashes);
        }
    } catch (...) {
        if (recordMade) {
            // A new slot's record was made whole or not at all; a free
            // slot's may hold part of it.
            if (!newSlot) {
                records_[slot] = QsoRecord();
            } else if (records_.size() > slot) {
                records_.pop_back();
            }
        }
        if (roundEntryMade) {
            byKey_.erase(roundKey);
        }
        if (entryMade) {
            byKey_.erase(entryKey);
        }
        throw;
    }

    // From here on nothing allocates: the slot has room and the table
    // entries are there, only their rings change.
    if (newSlot) {
        slots_.emplace_back();
    } else {
        freeSlots_ = slots_[slot].next;
        slots_[slot] = Slot();
    }
    // Found again: an insert into the table may have moved the entries.
    ring::Append(byKey_.find(entryKey).value(), slot,
                 [&](QsoSlot s) -> QsoSlot& { return slots_[s].nextSameEntry; });
    if (round != kNoRound) {
        ring::Append(byKey_.find(roundKey).value(), slot,
                     [&](QsoSlot s) -> QsoSlot& { return slots_[s].nextSameRound; });
    }
    slots_[slot].previous = last_;
    if (last_ == kNoSlot) {
        first_ = slot;
    } else {
        slots_[last_].next = slot;
    }
    last_ = slot;
    ++size_;
    if (listener_ != nullptr) {
        listener_->Added(records_[slot], hashes, !entryHeld);
    }
    return true;
}

bool QsoLog::RemoveFirst(std::string_view call, std::string_view mode,
                         std::string_view band) noexcept {
    QsoHashes hashes;
    hashes.call = HashText(call);
    hashes.mode = HashText(mode);
    hashes.band = HashText(band);
    const auto entry = byKey_.find(EntryKey(hashes.call, hashes.mode, hashes.band));
    if (entry == byKey_.end()) {
        return false;
    }
    const auto entryLink = [&](QsoSlot s) -> QsoSlot& { return slots_[s].nextSameEntry; };
    const auto ofEntry = [&](QsoSlot s) {
        const QsoRecord& r = records_[s];
        return r.call == call && r.mode == mode && r.band == band;
    };
    QsoSlot before = kNoSlot;
    const QsoSlot slot = ring::Find(entry->second, entryLink, ofEntry, before);
    if (slot == kNoSlot) {
        return false;
    }
    const QsoRecord& record = records_[slot];
    hashes.region = HashText(record.region);
    const std::int64_t round = RoundOf(record.time);
    if (listener_ != nullptr) {
        const bool onlyOfEntry = ring::Find(entry->second, entryLink, [&](QsoSlot s) {
                                     return s != slot && ofEntry(s);
                                 }) == kNoSlot;
        listener_->Removing(record, hashes, onlyOfEntry);
    }

    ring::Remove(entry.value(), before, slot, entryLink);
    if (entry->second == kNoSlot) {
        byKey_.erase(entry);
    }
    if (round != kNoRound) {
        const auto inRound = byKey_.find(RoundKey(hashes.call, hashes.mode, round));
        const auto roundLink = [&](QsoSlot s) -> QsoSlot& { return slots_[s].nextSameRound; };
        ring::Find(
            inRound->second, roundLink, [&](QsoSlot s) { return s == slot; }, before);
        ring::Remove(inRound.value(), before, slot, roundLink);
        if (inRound->second == kNoSlot) {
            byKey_.erase(inRound);
        }
    }
    Slot& s = slots_[slot];
    if (s.previous == kNoSlot) {
        first_ = s.next;
    } else {
        slots_[s.previous].next = s.next;
    }
    if (s.next == kNoSlot) {
        last_ = s.previous;
    } else {
        slots_[s.next].previous = s.previous;
    }
    records_[slot] = QsoRecord();
    s = Slot();
    s.next = freeSlots_;
    freeSlots_ = slot;
    --size_;
    return true;
}

bool QsoLog::HasInRound(std::string_view call, std::string_view mode, std::int64_t round) const {
    if (round == kNoRound) {
        return false;
    }
    const auto inRound = byKey_.find(RoundTableKey(call, mode, round));
    if (inRound == byKey_.end()) {
        return false;
    }
    return ring::Find(
               inRound->second,
               [&](QsoSlot s) -> const QsoSlot& { return slots_[s].nextSameRound; },
               [&](QsoSlot s) {
                   const QsoRecord& r = records_[s];
                   return r.call == call && r.mode == mode && RoundOf(r.time) == round;
               }) != kNoSlot;
}

void QsoLog::Clear() noexcept {
    records_.clear();
    slots_.clear();
    size_ = 0;
    first_ = kNoSlot;
    last_ = kNoSlot;
    freeSlots_ = kNoSlot;
    byKey_.clear();
    if (listener_ != nullptr) {
        listener_->Cleared();
    }
}

std::size_t QsoLog::IndexBytes() const {
    return slots_.capacity() * sizeof(Slot) + TableBytes(byKey_);
}

bool BandList::Contains(std::string_view band) const {
    return known_.find(band) != known_.end();
}

void BandList::Enter(std::string_view band) {
    if (Contains(band)) {
        return;
    }
    ReserveOneMore(names_);
    std::string name(band);
    known_.insert(name);
    names_.push_back(std::move(name));
}

void BandList::Clear() noexcept {
    names_.clear();
    known_.clear();
}

void BandList::Reorder(const std::vector<std::size_t>& order) {
    std::vector<std::string> reordered;
    reordered.reserve(names_.size());
    for (std::size_t from : order) {
        reordered.push_back(std::move(names_[from]));
    }
    names_.swap(reordered);
}

std::size_t BandList::IndexBytes() const {
    std::size_t bytes = TableBytes(known_);
    for (const std::string& name : known_) {
        bytes += name.capacity() > 15 ? name.capacity() + 1 : 0;
    }
    return bytes;
}

} // namespace stats
