// The module's copy of the contest log and its list of bands.
//
// Records live in slots that never move while the record is stored: removal
// frees its slot for a later record, and a list through the slots keeps the
// log order, so nothing after a removed record moves. Beside the records the
// log keeps two indexes, so that no operation walks the whole log: the
// records of each callsign, mode and band in log order (removal takes the
// first; equal records share these three, so the identical-record test
// looks there too), and the records of each callsign, mode and round (the
// round check). Each index maps a hash key to a ring of slots, both in one
// open-addressing table; records whose keys share a table key share a ring,
// and every walk compares the texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "log/hash_keys.h"
#include "log/qso_record.h"
#include "log/slot_ring.h"

namespace stats {

// The table keys of the two indexes: records of one callsign, mode and band,
// and of one callsign, mode and round.
TableKey EntryTableKey(std::string_view call, std::string_view mode, std::string_view band);
TableKey RoundTableKey(std::string_view call, std::string_view mode, std::int64_t round);

// What is kept of the log elsewhere (the score tallies) follows each change
// through these calls. `onlyOfEntry` tells whether the record is the only one
// stored with its call, mode and band.
class QsoLogListener {
  public:
    // The record is about to be stored. Whatever the listener needs to
    // allocate it does here; when that fails it throws with nothing of its
    // own changed, and the log stays as it was.
    virtual void PrepareAdd(const QsoRecord& record, const QsoHashes& hashes) = 0;
    // The record is stored now.
    virtual void Added(const QsoRecord& record, const QsoHashes& hashes,
                       bool onlyOfEntry) noexcept = 0;
    // The record is about to be removed.
    virtual void Removing(const QsoRecord& record, const QsoHashes& hashes,
                          bool onlyOfEntry) noexcept = 0;
    virtual void Cleared() noexcept = 0;

  protected:
    ~QsoLogListener() = default;
};

class QsoLog {
  public:
    class const_iterator;

    QsoLog() = default;
    QsoLog(const QsoLog&) = delete;
    QsoLog& operator=(const QsoLog&) = delete;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // The records in log order.
    const_iterator begin() const;
    const_iterator end() const;
    // Record i of the log order (i < size()). It walks from the nearer end,
    // so the first and the last are at hand; tests and tools use it, a pass
    // iterates instead.
    const QsoRecord& operator[](std::size_t i) const;

    // The one listener, or nullptr. It is told of the changes from now on,
    // so it starts with an empty log.
    void SetListener(QsoLogListener* listener) { listener_ = listener; }

    // True when a record equal to this one in every field is stored.
    bool Contains(const QsoRecord& record) const;

    // Stores a record with these fields at the end of the log, unless an
    // equal one is stored; true when it was stored now. When memory runs out
    // it throws, and the log, its indexes and the listener stay as they were.
    bool Add(const QsoFields& fields);
    bool Add(const QsoRecord& record) { return Add(FieldsOf(record)); }

    // Removes the earliest record with this call, mode and band; false when
    // there is none. Needs no memory.
    bool RemoveFirst(std::string_view call, std::string_view mode, std::string_view band) noexcept;

    // True when a record with this call and mode falls in the given round.
    bool HasInRound(std::string_view call, std::string_view mode, std::int64_t round) const;

    void Clear() noexcept;

    // Bytes held by the indexes, for the memory figures of the benchmarks.
    std::size_t IndexBytes() const;

  private:
    struct Slot {
        QsoSlot previous = kNoSlot;      // log order
        QsoSlot next = kNoSlot;          // log order; for a free slot, the next free one
        QsoSlot nextSameEntry = kNoSlot; // rings of the two indexes
        QsoSlot nextSameRound = kNoSlot;
    };

    // The slot of a stored record equal to these fields, or kNoSlot;
    // `entryHeld` tells whether a record with their call, mode and band is
    // stored.
    QsoSlot Find(const QsoFields& fields, TableKey entryKey, bool& entryHeld) const;

    std::vector<QsoRecord> records_; // by slot; a free slot holds an empty record
    std::vector<Slot> slots_;
    std::size_t size_ = 0;
    QsoSlot first_ = kNoSlot;
    QsoSlot last_ = kNoSlot;
    QsoSlot freeSlots_ = kNoSlot;
    QsoLogListener* listener_ = nullptr;
    // Both indexes: call, mode and band, and call, mode and round -> the last
    // slot of the ring.
    KeyedTable<QsoSlot> byKey_;
};

class QsoLog::const_iterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = QsoRecord;
    using difference_type = std::ptrdiff_t;
    using pointer = const QsoRecord*;
    using reference = const QsoRecord&;

    const_iterator() = default;
    reference operator*() const { return log_->records_[slot_]; }
    pointer operator->() const { return &log_->records_[slot_]; }
    const_iterator& operator++() {
        slot_ = log_->slots_[slot_].next;
        return *this;
    }
    const_iterator operator++(int) {
        const_iterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const const_iterator& other) const { return slot_ == other.slot_; }
    bool operator!=(const const_iterator& other) const { return slot_ != other.slot_; }

  private:
    friend class QsoLog;
    const_iterator(const QsoLog* log, QsoSlot slot) : log_(log), slot_(slot) {}
    const QsoLog* log_ = nullptr;
    QsoSlot slot_ = kNoSlot;
};

inline QsoLog::const_iterator QsoLog::begin() const {
    return const_iterator(this, first_);
}
inline QsoLog::const_iterator QsoLog::end() const {
    return const_iterator(this, kNoSlot);
}

// The distinct band names in first-seen order, until the summary reorders them.
class BandList {
  public:
    std::size_t size() const { return names_.size(); }
    bool empty() const { return names_.empty(); }
    const std::string& operator[](std::size_t i) const { return names_[i]; }
    std::vector<std::string>::const_iterator begin() const { return names_.begin(); }
    std::vector<std::string>::const_iterator end() const { return names_.end(); }

    const std::vector<std::string>& Names() const { return names_; }

    bool Contains(std::string_view band) const;
    // Appends the name unless it is listed already.
    void Enter(std::string_view band);
    void Clear() noexcept;

    // Reorders the names: entry i becomes the former entry order[i]. `order`
    // is a permutation of 0 .. size() - 1.
    void Reorder(const std::vector<std::size_t>& order);

    std::size_t IndexBytes() const;

  private:
    std::vector<std::string> names_;
    tsl::robin_set<std::string, TextHash, TextEqual> known_;
};

} // namespace stats
