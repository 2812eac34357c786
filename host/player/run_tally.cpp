/*
 * Folds each record's outcome into the counts, the refusal tally, the log span and the kept list,
 * and each stored QSO into per-band tables of regions, modes and rounds. When BandOf meets a new
 * band, it adds a zero to every per-band vector, so all of them share one band index. Repeats
 * within a round are found through a fingerprint map of the first QSO per round, call and mode,
 * which EndOfLog frees after the last record.
 */
#include "host/player/run_tally.h"

#include <algorithm>

#include "rules/region.h"
#include "rules/round.h"

namespace stats::player {
namespace {

// The index of each region code in the region table, looked up once.
const std::map<std::string_view, std::size_t>& RegionIndex() {
    // Built on the first call only. With a duplicate code, emplace keeps its first index.
    static const std::map<std::string_view, std::size_t> index = [] {
        std::map<std::string_view, std::size_t> codes;
        const std::vector<std::string_view> table = RegionCodes();
        for (std::size_t r = 0; r < table.size(); ++r) {
            codes.emplace(table[r], r);
        }
        return codes;
    }();
    return index;
}

} // namespace

bool ListedInReport(const RecordAccount& record) {
    // kRefusedWithLine and kAccepted records are listed only when they carry a frequency note.
    return record.outcome == RecordOutcome::kNotPlayed ||
           record.outcome == RecordOutcome::kRefusedNoRegion ||
           record.outcome == RecordOutcome::kAlreadyHeld || !record.freqNote.empty();
}

std::int64_t HourNumber(const CivilTime& t) {
    // Whole OLE days are exact before 1899 too, where the fraction is not.
    const auto day = static_cast<std::int64_t>(OleTime(t.year, t.month, t.day).m_dt);
    // Day 1 in OLE time is 31 December 1899, so 00:00 that day gives hour 24.
    return day * 24 + t.hour;
}

void RunTally::Add(const RecordAccount& record) {
    ++counts_.records;
    switch (record.outcome) {
    case RecordOutcome::kNotPlayed:
        ++counts_.notPlayed;
        break;
    case RecordOutcome::kAccepted:
        ++counts_.accepted;
        ++counts_.stored;
        break;
    case RecordOutcome::kRefusedWithLine:
        ++counts_.refused;
        ++counts_.refusedWithLine;
        break;
    case RecordOutcome::kRefusedNoRegion:
        ++counts_.refused;
        ++counts_.refusedNoRegion;
        break;
    case RecordOutcome::kAlreadyHeld:
        // An already-held QSO counts as accepted but not as stored, and is not added to the stored
        // figures.
        ++counts_.accepted;
        ++counts_.alreadyHeld;
        break;
    }
    counts_.freqNotes += record.freqNote.empty() ? 0 : 1;
    counts_.listedInReport += ListedInReport(record) ? 1 : 0;
    counts_.replacedChars += record.replacedChars;
    counts_.recordsWithReplacedChars += record.replacedChars > 0 ? 1 : 0;
    refusals_.Add(record);
    span_.Add(record.time);
    if (record.outcome == RecordOutcome::kAccepted) {
        AddStored(record);
    } else if (keptOf_[record.outcome]++ < kKeptAtMost) {
        kept_.push_back(record);
    }
}

std::size_t RunTally::BandOf(const std::string& band) {
    // A linear search, which assumes a log has only a few bands.
    const auto known = std::find(bands_.begin(), bands_.end(), band);
    if (known != bands_.end()) {
        return static_cast<std::size_t>(known - bands_.begin());
    }
    bands_.push_back(band);
    qsosPerBand_.push_back(0);
    // Each per-band vector gains a zero for the new band, so every table keeps the length of
    // bands_.
    for (std::vector<int>& counts : regionCount_) {
        counts.push_back(0);
    }
    for (auto& [mode, counts] : modes_) {
        counts.push_back(0);
    }
    for (auto& [round, counts] : rounds_) {
        counts.push_back(0);
    }
    return bands_.size() - 1;
}

void RunTally::AddStored(const RecordAccount& q) {
    if (regionCount_.empty()) {
        // Allocated on the first stored QSO, while bands_ may still be empty. BandOf then widens
        // each row.
        regionCount_.assign(RegionIndex().size(), std::vector<int>(bands_.size(), 0));
    }
    const std::size_t band = BandOf(q.band);
    qsosPerBand_[band] += 1;
    // A region that is empty or not in the table is still counted by band and mode, but not by
    // region.
    if (const auto region = RegionIndex().find(q.region); region != RegionIndex().end()) {
        regionCount_[region->second][band] += 1;
    }
    std::vector<int>& mode = modes_[q.mode];
    // A new mode's vector starts empty; existing ones were already widened by BandOf.
    mode.resize(bands_.size(), 0);
    mode[band] += 1;

    CivilTime t{};
    // An undated QSO and one outside every round are counted apart, and appear neither in rounds_
    // nor in hours_.
    if (!ToCivilTime(q.time, t)) {
        undated_ += 1;
        return;
    }
    const std::int64_t round = RoundOf(q.time);
    if (round == kNoRound) {
        outsideRounds_ += 1;
        return;
    }
    hours_.insert(HourNumber(t));
    std::vector<int>& inRound = rounds_[round];
    inRound.resize(bands_.size(), 0);
    inRound[band] += 1;

    const Fingerprint key = FingerprintMaker()
                                .Number(static_cast<std::uint64_t>(round))
                                .Text(q.call)
                                .Text(q.mode)
                                .Done();
    FirstInRound here;
    here.time = q.time.m_dt;
    // Number and line are narrowed to 32 bits to keep each entry small.
    here.number = static_cast<std::uint32_t>(q.number);
    here.line = static_cast<std::uint32_t>(q.line);
    here.band = static_cast<std::uint32_t>(band);
    const auto [first, added] = firstInRound_.emplace(key, here);
    if (added) {
        return;
    }
    auto qsoOf = [](const FirstInRound& f) {
        RoundQso qso;
        qso.number = f.number;
        qso.line = f.line;
        qso.time = COleDateTime(f.time, COleDateTime::valid);
        qso.band = f.band;
        return qso;
    };
    // On the second QSO of a key, a repeat is opened with the first QSO. The third and later ones
    // are only appended.
    if (first->second.repeat < 0) {
        first->second.repeat = static_cast<std::int32_t>(repeats_.size());
        RoundRepeat repeat;
        repeat.round = round;
        repeat.call = q.call;
        repeat.mode = q.mode;
        repeat.qsos.push_back(qsoOf(first->second));
        repeats_.push_back(std::move(repeat));
    }
    repeats_[static_cast<std::size_t>(first->second.repeat)].qsos.push_back(qsoOf(here));
}

void RunTally::EndOfLog() {
    // Swapping with an empty map frees the buckets, which clear would keep. An Add after this
    // would find no earlier first QSOs.
    std::unordered_map<Fingerprint, FirstInRound, FingerprintHash>().swap(firstInRound_);
}

std::vector<RoundRepeat> RunTally::Repeats() const {
    std::vector<RoundRepeat> repeats = repeats_;
    std::sort(repeats.begin(), repeats.end(), [](const RoundRepeat& a, const RoundRepeat& b) {
        // Every repeat holds at least two QSOs, so front() is valid. repeats_ itself is in the
        // order of each repeat's second QSO.
        return a.qsos.front().number < b.qsos.front().number;
    });
    return repeats;
}

} // namespace stats::player
