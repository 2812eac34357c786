// What the player keeps of a run's records, taken one at a time as they are
// played: the counts, the refusals grouped, the log's span, the figures of
// the stored QSOs (bands, regions, rounds, modes, repeats in a round), and
// the records that did not count, the first few thousand of them, for the
// page. A log of a million records costs it what it lists, plus a
// fingerprint for each stored QSO, never the records themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/ole_date_time.h"
#include "host/player/fingerprint.h"
#include "host/player/log_span.h"
#include "host/player/record_account.h"
#include "host/player/refusal_groups.h"

namespace stats::player {

struct OutcomeCounts {
    int records = 0;
    int accepted = 0; // AddData0 answered 1, a QSO already held included
    int stored = 0;   // AddData0 answered 1 and stored it
    int refused = 0;  // AddData0 answered 0
    int notPlayed = 0;
    int refusedWithLine = 0;
    int refusedNoRegion = 0;
    int alreadyHeld = 0;
    int freqNotes = 0;
    int listedInReport = 0; // the records the report lists line by line
    // Characters of the log's texts that Windows-1251, the module's code
    // page, cannot hold: each reached the module as '?'.
    std::size_t replacedChars = 0;
    int recordsWithReplacedChars = 0;
};

// The report lists a record line by line when it did not count without a
// line of the module's own, or when its frequency was not read as written.
bool ListedInReport(const RecordAccount& record);

// A stored QSO where it stands in the log, for the repeats in a round.
struct RoundQso {
    std::size_t number = 0; // the record's number
    std::size_t line = 0;   // its Cabrillo line; 0 for ADIF
    COleDateTime time;
    std::size_t band = 0; // in StoredBands()
};

// Stored QSOs of one call and mode in one round, in file order.
struct RoundRepeat {
    std::int64_t round = 0;
    std::string call;
    std::string mode;
    std::vector<RoundQso> qsos;
};

class RunTally {
  public:
    // The page shows at most this many records of each outcome that did not
    // count; the report and the rejected-QSO file list them all.
    static constexpr std::size_t kKeptAtMost = 1000;

    void Add(const RecordAccount& record);

    // The log has ended: what only the playing needed goes (the first QSO
    // of each call, mode and round), which frees most of the tally's memory
    // for the summary, the report and the page.
    void EndOfLog();

    const OutcomeCounts& Counts() const { return counts_; }
    const RefusalTally& Refusals() const { return refusals_; }
    const LogSpan& Span() const { return span_; }

    // The records that did not count, in file order: of each outcome the
    // first kKeptAtMost.
    const std::vector<RecordAccount>& Kept() const { return kept_; }

    // The stored QSOs' bands in the order first seen, and by band: how many,
    // and by region (indexes of RegionCodes()) and by mode.
    const std::vector<std::string>& StoredBands() const { return bands_; }
    const std::vector<int>& QsosPerBand() const { return qsosPerBand_; }
    const std::vector<std::vector<int>>& RegionCount() const { return regionCount_; }
    const std::map<std::string, std::vector<int>>& Modes() const { return modes_; }

    // Stored QSOs in a round: by round (RoundOf) and band, and the hours
    // (counted from 30 December 1899) that hold one.
    const std::map<std::int64_t, std::vector<int>>& Rounds() const { return rounds_; }
    const std::set<std::int64_t>& Hours() const { return hours_; }
    int OutsideRounds() const { return outsideRounds_; }
    int Undated() const { return undated_; }

    // Stored QSOs of one call and mode twice or more in a round, in the
    // order their first QSOs stand in the log.
    std::vector<RoundRepeat> Repeats() const;

  private:
    std::size_t BandOf(const std::string& band);
    void AddStored(const RecordAccount& record);

    OutcomeCounts counts_;
    RefusalTally refusals_;
    LogSpan span_;
    std::vector<RecordAccount> kept_;
    std::map<RecordOutcome, std::size_t> keptOf_;

    std::vector<std::string> bands_;
    std::vector<int> qsosPerBand_;
    std::vector<std::vector<int>> regionCount_; // [region][band]
    std::map<std::string, std::vector<int>> modes_;
    std::map<std::int64_t, std::vector<int>> rounds_;
    std::set<std::int64_t> hours_;
    int outsideRounds_ = 0;
    int undated_ = 0;

    // The first stored QSO of each call, mode and round, and the repeat it
    // opened when another came (an index in repeats_, else -1). Kept small:
    // there is one for nearly every stored QSO.
    struct FirstInRound {
        double time = 0.0;
        std::uint32_t number = 0;
        std::uint32_t line = 0;
        std::int32_t repeat = -1;
        std::uint32_t band = 0;
    };
    std::unordered_map<Fingerprint, FirstInRound, FingerprintHash> firstInRound_;
    std::vector<RoundRepeat> repeats_;
};

// Hours counted from 30 December 1899, 00:00.
std::int64_t HourNumber(const CivilTime& t);

} // namespace stats::player
