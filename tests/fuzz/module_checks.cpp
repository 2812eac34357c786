/*
 * Checks that a StatsModule's state holds together and that a single export call leaves host
 * buffers and files only as allowed; a failed REQUIRE aborts. CheckModuleInvariants walks the log
 * once, checking each record's fields and the log's own lookup, and collects hashes that it sorts
 * to find equal records. It then recounts each band's tallies and checks the station profile's
 * line breaks. The other entry points are used around one export call: CopyOfLog before it and
 * RequireSameLog after it, the buffer checks on buffers prefilled with one byte, and the file
 * checks on folder snapshots.
 */
#include "tests/fuzz/module_checks.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "log/round_check.h"
#include "rules/modes.h"
#include "tests/fuzz/fuzz_check.h"

namespace stats::fuzzing {
namespace {

bool SameTime(const COleDateTime& a, const COleDateTime& b) {
    return std::memcmp(&a.m_dt, &b.m_dt, sizeof a.m_dt) == 0 && a.m_status == b.m_status;
}

// Compares every listed field and the date through SameTime, so a record whose date is NaN still
// matches its own copy taken by CopyOfLog.
bool SameRecord(const QsoRecord& a, const QsoRecord& b) {
    return a.call == b.call && a.pairCall == b.pairCall && a.auxText == b.auxText &&
           a.band == b.band && a.mode == b.mode && a.rstRcvd == b.rstRcvd &&
           a.rstSent == b.rstSent && a.exchRcvd == b.exchRcvd && a.exchSent == b.exchSent &&
           a.region == b.region && a.freqKhz == b.freqKhz && SameTime(a.time, b.time);
}

// A cheap hash of a record, consistent with its equality.
std::uint64_t QuickHash(const QsoRecord& r) {
    const std::hash<std::string> h;
    // Multiplication binds tighter than ^, so each field is scaled before the xor; without the
    // scaling, the same string in call and band would cancel out.
    std::uint64_t hash = h(r.call) ^ h(r.band) * 3 ^ h(r.exchRcvd) * 5 ^ r.freqKhz * 7;
    if (r.time.m_dt != 0.0) { // 0.0 and -0.0 are equal
        std::uint64_t bits;
        std::memcpy(&bits, &r.time.m_dt, sizeof bits);
        // Other dates mix in their raw bits, so records that differ only in their date mostly land
        // in different hash runs.
        hash ^= bits * 11;
    }
    return hash;
}

// The counts of one band, recounted from the records.
struct Recount {
    // Per-band qso, CW and phone counts, rebuilt the way the module's tally must be.
    BandCounts counts;
    // Distinct non-empty regions; the views point into the module's log records and are valid only
    // while the log is unchanged.
    std::set<std::string_view> regions;
    // Distinct (pairCall, mode) pairs: a pair repeated by several records counts once.
    std::set<std::pair<std::string_view, std::string_view>> pairs;
};

// Rebuilds each band's counts from the log and requires the module's tally for every listed band
// to match; a listed band with no records must tally zero throughout.
void CheckTallies(const StatsModule& module) {
    std::map<std::string_view, Recount> bands;
    for (const QsoRecord& r : module.Log()) {
        if (r.call.empty()) {
            continue;
        }
        Recount& band = bands[r.band];
        ++band.counts.qsos;
        // FindContestMode is dereferenced without a check; CheckModuleInvariants has already
        // required IsContestMode for every record before it calls here.
        const ModeGroup group = FindContestMode(r.mode)->group;
        band.counts.cw += group == ModeGroup::Cw ? 1 : 0;
        band.counts.ssb += group == ModeGroup::Phone ? 1 : 0;
        if (!r.region.empty()) {
            band.regions.insert(r.region);
        }
        band.pairs.emplace(r.pairCall, r.mode);
    }
    for (const std::string& name : module.Bands()) {
        const BandCounts tally = module.Tally().CountsOf(name);
        const auto it = bands.find(name);
        // A listed band absent from the log is compared with a default Recount, whose counts are
        // all zero.
        const Recount recount = it != bands.end() ? it->second : Recount();
        REQUIRE(tally.qsos == recount.counts.qsos);
        REQUIRE(tally.cw == recount.counts.cw);
        REQUIRE(tally.ssb == recount.counts.ssb);
        REQUIRE(tally.regions == static_cast<int>(recount.regions.size()));
        REQUIRE(tally.pairs == static_cast<int>(recount.pairs.size()));
    }
}

// Every line of the address and soapbox starts with its keyword.
void CheckProfile(const StationProfile& p) {
    for (const auto& field : {std::make_pair(&p.address, std::string_view("ADDRESS: ")),
                              std::make_pair(&p.soapbox, std::string_view("SOAPBOX: "))}) {
        const std::string& text = *field.first;
        for (std::size_t at = 0; at < text.size(); ++at) {
            if (text[at] == '\r') {
                // Each CR must be followed by LF and the field's keyword: "a\r\nSOAPBOX: b"
                // passes, while a trailing "\r\n" fails because compare finds too few characters.
                REQUIRE(text.compare(at + 1, 1 + field.second.size(),
                                     "\n" + std::string(field.second)) == 0);
            } else if (text[at] == '\n') {
                // A bare LF fails: every LF must close a CR.
                REQUIRE(at > 0 && text[at - 1] == '\r');
            }
        }
    }
}

} // namespace

void CheckModuleInvariants(const StatsModule& module) {
    const QsoLog& log = module.Log();
    const BandList& bands = module.Bands();

    std::unordered_set<std::string_view> bandNames;
    for (const std::string& band : bands) {
        REQUIRE(bandNames.insert(band).second); // no band twice
        // Each listed name must also be found by the list's own lookup.
        REQUIRE(bands.Contains(band));
    }
    // The log walked in its order; its size and its index must agree.
    std::vector<const QsoRecord*> records;
    // Hash paired with the record's position in records, so sorting groups candidates while each
    // still points back to its record.
    std::vector<std::pair<std::uint64_t, std::size_t>> byHash;
    for (const QsoRecord& r : log) {
        REQUIRE(IsContestMode(r.mode));
        REQUIRE(!r.exchRcvd.empty() && !r.exchSent.empty());
        REQUIRE(bandNames.count(r.band) == 1); // every stored band is listed
        REQUIRE(r.pairCall == r.call);
        // Empty or two uppercase letters, e.g. "ON"; the casts keep isupper defined for bytes
        // above 127.
        REQUIRE(r.region.empty() ||
                (r.region.size() == 2 && std::isupper(static_cast<unsigned char>(r.region[0])) &&
                 std::isupper(static_cast<unsigned char>(r.region[1]))));
        // The index finds every record by its content; a NaN date equals nothing.
        REQUIRE(log.Contains(r) == (r.time == r.time));
        byHash.emplace_back(QuickHash(r), records.size());
        records.push_back(&r);
    }
    REQUIRE(log.size() == records.size());
    // No two equal records.
    std::sort(byHash.begin(), byHash.end());
    for (std::size_t i = 0; i < byHash.size(); ++i) {
        // After sorting, equal hashes sit together, so only records within one run are compared:
        // hashes [5,5,9] compare the first two records only.
        for (std::size_t j = i + 1; j < byHash.size() && byHash[j].first == byHash[i].first; ++j) {
            REQUIRE(*records[byHash[i].second] != *records[byHash[j].second]);
        }
    }
    // Runs after the per-record loop, which has required a contest mode for each record that
    // CheckTallies looks up.
    CheckTallies(module);
    CheckProfile(module.Profile());
}

std::vector<QsoRecord> CopyOfLog(const QsoLog& log) {
    return std::vector<QsoRecord>(log.begin(), log.end());
}

void RequireSameLog(const QsoLog& log, const std::vector<QsoRecord>& before) {
    // Sizes are checked first so before[i++] stays in range.
    REQUIRE(log.size() == before.size());
    std::size_t i = 0;
    for (const QsoRecord& r : log) {
        REQUIRE(SameRecord(r, before[i++]));
    }
}

// With kRepeatInRound the buffer must hold a non-empty NUL-terminated text; the bytes after its
// NUL must still be the fill. Any other answer needs the whole buffer untouched. For size 256 and
// the text "dup", the NUL is at 3 and bytes 4 to 255 are checked.
void CheckWarningBuffer(int answer, const char* buffer, std::size_t size, char fill) {
    std::size_t untouchedFrom = 0;
    if (answer == kRepeatInRound) {
        // memchr is bounded by size, so an unterminated write fails the next check without a read
        // past the buffer.
        const char* end = static_cast<const char*>(std::memchr(buffer, '\0', size));
        REQUIRE(end != nullptr && end != buffer);
        untouchedFrom = static_cast<std::size_t>(end - buffer) + 1;
    }
    CheckUntouched(buffer + untouchedFrom, size - untouchedFrom, fill);
}

void CheckUntouched(const char* buffer, std::size_t size, char fill) {
    for (std::size_t k = 0; k < size; ++k) {
        REQUIRE(buffer[k] == fill);
    }
}

void CheckFilesAfterFailure(const testing::FileContents& before, const testing::FileContents& after,
                            const testing::FileContents* reference) {
    // Names from both snapshots, so a file created or deleted is caught as well as one changed.
    std::set<std::string> names;
    for (const auto* files : {&before, &after}) {
        for (const auto& file : *files) {
            names.insert(file.first);
        }
    }
    const auto find = [](const testing::FileContents& files, const std::string& name) {
        const auto it = files.find(name);
        return it != files.end() ? &it->second : nullptr;
    };
    const auto same = [](const std::string* a, const std::string* b) {
        // Two absent files count as the same; one absent and one present differ.
        return a == nullptr ? b == nullptr : b != nullptr && *a == *b;
    };
    for (const std::string& name : names) {
        const std::string* now = find(after, name);
        // With no reference, any file now present passes, but a file that existed before and is
        // now gone fails.
        REQUIRE(same(now, find(before, name)) ||
                (reference != nullptr && same(now, find(*reference, name))) ||
                (reference == nullptr && now != nullptr));
    }
}

void CheckCabrilloComplete(const testing::FileContents& files, const std::string& name) {
    // A leftover name + ".tmp" fails even when the Cabrillo file itself is absent.
    REQUIRE(files.count(name + ".tmp") == 0);
    const auto it = files.find(name);
    if (it == files.end()) {
        return;
    }
    const std::string& text = it->second;
    constexpr std::string_view kFirst = "START-OF-LOG: ";
    constexpr std::string_view kLast = "END-OF-LOG:\r\n";
    REQUIRE(text.compare(0, kFirst.size(), kFirst) == 0);
    // The size test comes first so the subtraction cannot wrap for a short text.
    REQUIRE(text.size() >= kLast.size() &&
            text.compare(text.size() - kLast.size(), kLast.size(), kLast) == 0);
}

} // namespace stats::fuzzing
