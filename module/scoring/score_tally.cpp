#include "scoring/score_tally.h"

#include <cassert>

#include "rules/modes.h"

namespace stats {
namespace {

ModeGroup GroupOf(std::string_view mode) {
    // Only contest modes are stored; a record made otherwise counts in no column.
    const ContestMode* found = FindContestMode(mode);
    return found != nullptr ? found->group : ModeGroup::Psk;
}

} // namespace

// Pairs: pairCall is a copy of call, so the records of one pair on a band are
// those of one entry of the log (one call, mode and band), and the pair
// counts while its entry holds a record. Regions are counted record by
// record.

ScoreTally::ScoreTally(QsoLog& log) : log_(log) {
    assert(log.empty());
    log.SetListener(this);
}

ScoreTally::~ScoreTally() {
    log_.SetListener(nullptr);
}

BandCounts ScoreTally::CountsOf(std::string_view band) const {
    const auto it = bands_.find(band);
    return it == bands_.end() ? BandCounts() : it->second.counts;
}

void ScoreTally::PrepareAdd(const QsoRecord& record, const QsoHashes& hashes) {
    if (record.call.empty()) {
        return;
    }
    // A band entry made here is taken out again when a later step fails.
    auto band = bands_.find(record.band, TextHash::FromState(hashes.band));
    const bool bandMade = band == bands_.end();
    if (bandMade) {
        band = bands_.try_emplace(record.band).first;
    }
    if (!record.region.empty()) {
        try {
            auto number = regionNumbers_.find(record.region, TextHash::FromState(hashes.region));
            if (number == regionNumbers_.end()) {
                const auto next = static_cast<std::uint32_t>(regionNumbers_.size());
                number = regionNumbers_.try_emplace(record.region, next).first;
            }
            pending_.region = number->second;
            std::vector<std::uint32_t>& holders = band.value().regionHolders;
            if (holders.size() <= pending_.region) {
                holders.resize(pending_.region + 1, 0);
            }
        } catch (...) {
            if (bandMade) {
                bands_.erase(band);
            }
            throw;
        }
    }
    pending_.band = band;
}

void ScoreTally::Added(const QsoRecord& record, const QsoHashes&, bool onlyOfEntry) noexcept {
    if (record.call.empty()) {
        return;
    }
    assert(record.pairCall == record.call);
    Band& band = pending_.band.value();
    ++band.counts.qsos;
    const ModeGroup group = GroupOf(record.mode);
    if (group == ModeGroup::Cw) {
        ++band.counts.cw;
    } else if (group == ModeGroup::Phone) {
        ++band.counts.ssb;
    }
    if (!record.region.empty() && band.regionHolders[pending_.region]++ == 0) {
        ++band.counts.regions;
    }
    if (onlyOfEntry) {
        ++band.counts.pairs;
    }
}

void ScoreTally::Removing(const QsoRecord& record, const QsoHashes& hashes,
                          bool onlyOfEntry) noexcept {
    if (record.call.empty()) {
        return;
    }
    Band& band = bands_.find(record.band, TextHash::FromState(hashes.band)).value();
    --band.counts.qsos;
    const ModeGroup group = GroupOf(record.mode);
    if (group == ModeGroup::Cw) {
        --band.counts.cw;
    } else if (group == ModeGroup::Phone) {
        --band.counts.ssb;
    }
    if (!record.region.empty()) {
        const auto number = regionNumbers_.find(record.region, TextHash::FromState(hashes.region));
        if (--band.regionHolders[number->second] == 0) {
            --band.counts.regions;
        }
    }
    if (onlyOfEntry) {
        --band.counts.pairs;
    }
}

void ScoreTally::Cleared() noexcept {
    bands_.clear();
}

std::size_t ScoreTally::IndexBytes() const {
    std::size_t bytes = TableBytes(bands_) + TableBytes(regionNumbers_);
    for (const auto& band : bands_) {
        bytes += band.second.regionHolders.capacity() * sizeof(std::uint32_t);
    }
    return bytes;
}

} // namespace stats
