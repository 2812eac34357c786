// The counts the summary is made of, kept up to date as records are stored
// and removed, so that the summary reads the bands and never the log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "log/hash_keys.h"
#include "log/qso_log.h"

namespace stats {

// One band's counts. A record with an empty call counts on no band.
struct BandCounts {
    int qsos = 0;
    int cw = 0;      // modes of the CW group
    int ssb = 0;     // modes of the phone group
    int regions = 0; // distinct non-empty regions
    int pairs = 0;   // distinct (pairCall, mode)
};

// Follows one log for its whole life, from when the log is empty. A log has
// one tally at a time.
class ScoreTally : private QsoLogListener {
  public:
    explicit ScoreTally(QsoLog& log);
    ~ScoreTally();
    ScoreTally(const ScoreTally&) = delete;
    ScoreTally& operator=(const ScoreTally&) = delete;

    // Zeros for a band that holds no record.
    BandCounts CountsOf(std::string_view band) const;

    // Bytes held by the tallies, for the memory figures of the benchmarks.
    std::size_t IndexBytes() const;

  private:
    struct Band {
        BandCounts counts;
        // How many stored records of the band hold each region, by region number.
        std::vector<std::uint32_t> regionHolders;
    };
    using BandTable = tsl::robin_map<std::string, Band, TextHash, TextEqual>;

    void PrepareAdd(const QsoRecord& record, const QsoHashes& hashes) override;
    void Added(const QsoRecord& record, const QsoHashes& hashes,
               bool onlyOfEntry) noexcept override;
    void Removing(const QsoRecord& record, const QsoHashes& hashes,
                  bool onlyOfEntry) noexcept override;
    void Cleared() noexcept override;

    QsoLog& log_;
    BandTable bands_;
    // Region codes are numbered as they first come; there are few of them.
    tsl::robin_map<std::string, std::uint32_t, TextHash, TextEqual> regionNumbers_;

    // What PrepareAdd found or made for the record that Added then counts.
    struct Pending {
        BandTable::iterator band;
        std::uint32_t region = 0;
    } pending_;
};

} // namespace stats
