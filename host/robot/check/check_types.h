// What the check works on and gives: a submitted log's QSO lines as read,
// the committee's rules, and each line's verdict with its evidence.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/robot/check/short_text.h"
#include "rules/contest.h"

namespace stats::robot {

// The modes two logs must agree on; the module's SSB is phone, both BPSK
// modes are PSK. kNone for a mode the contest does not count.
enum class ContestMode : std::uint8_t { kCw, kPhone, kPsk, kNone };

ContestMode ContestModeOf(std::string_view hostMode);

// One QSO line of a submitted log, as read. A contest holds millions: the
// texts are ShortText, the fields ordered so that none leaves a gap.
struct RobotQso {
    int line = 0; // the line's number in the submitted file (1 = first)
    std::uint32_t freqKhz = 0;
    std::int64_t minutes = 0; // minutes since 1970-01-01 00:00 UTC, as logged
    ShortText call;           // the worked call as logged
    ShortText band;           // the module's band name ("160m"); empty when none
    ShortText modeCode;       // the Cabrillo mode code as logged (CW, PH, DG...)
    ShortText rstSent, exchSent, rstRcvd, exchRcvd;
    // Why the module's rules refuse it, else empty. A refused line still
    // confirms its partner's.
    ShortText refusal;
    ShortText note; // what the reader made of an unusual line, else empty
    ContestMode mode = ContestMode::kNone;
    bool xQso = false; // never counts for its own log
    // The reader could not find its call, band or time: it takes no part in
    // matching (refusal says why).
    bool unreadable = false;

    // The module's mode name ("CW", "SSB", "BPSK63"); empty for a mode the
    // contest does not count. Kept as its place in the rules' table of modes.
    std::string_view HostMode() const;
    void SetHostMode(std::string_view name); // a mode the contest does not count: none

  private:
    static constexpr std::uint8_t kNoHostMode = 0xff;
    std::uint8_t hostMode_ = kNoHostMode;
};

// Where a log is ranked: one of the contest's categories (an index of
// ContestCategories()), or the one table of other categories.
constexpr int kOtherCategory = -1;

struct SubmittedLog {
    std::string call; // the log's own call, upper case
    // CATEGORY: as written (2.0), else the CATEGORY-* tags joined by blanks.
    std::string category;
    std::string claimed; // CLAIMED-SCORE: as written
    std::vector<RobotQso> qsos;
    // Where it is ranked (CategoryTags).
    int categoryIndex = kOtherCategory; // the contest's category it names
    bool checklog = false;              // CHECKLOG: it confirms others' QSOs, never ranked
    std::string contest{};              // CONTEST: as written
    // CATEGORY-MODE: as the contest's modes: kNone when none or MIXED.
    ContestMode declaredMode = ContestMode::kNone;
    std::string declaredModeText{}; // CATEGORY-MODE: as written
};

// The committee's choices; the defaults are the contest's.
struct CheckRules {
    int windowMinutes = 3;
    bool creditUnique = true;
    bool creditNoLog = true;
    int penaltyNil = 0; // each a multiple of the QSO's own points
    int penaltyBusted = 0;
    int penaltyBadExchange = 0;
    bool hasPeriod = false;        // start and end given
    std::int64_t startMinutes = 0; // inclusive, minutes since 1970 UTC
    std::int64_t endMinutes = 0;   // inclusive
    // A log's clock errors found from its partners are corrected; when not,
    // its lines are judged as logged and its partners keep their QSOs.
    bool correctClock = true;
    // The report column is part of the exchange (contests that put a
    // number there); the contest's own rules leave it unchecked.
    bool compareReport = false;
    // The CONTEST: a log must name (case ignored) to be ranked in the
    // contest's categories; the module writes this one.
    std::string contest = kCabrilloContest;
};

enum class Verdict : std::uint8_t {
    kOk,
    kDupe,
    kBadExchange,
    kBusted,
    kNil,
    kUnique,
    kNoLog,
    kRefused,
    kOut,
    kXQso, // an X-QSO line: it confirms its partner's line, never scored itself
};
// How many verdicts there are (kXQso the last), for counts by verdict.
constexpr std::size_t kVerdictCount = static_cast<std::size_t>(Verdict::kXQso) + 1;

// "OK", "DUPE", "BAD-EXCHANGE", "BUSTED", "NIL", "UNIQUE", "NO-LOG",
// "REFUSED", "OUT", "X-QSO".
const char* VerdictName(Verdict verdict);

// A QSO line of the contest: the log's index in the logs checked and the
// line's index in that log's qsos.
struct LineRef {
    static constexpr std::uint32_t kNone = 0xffffffffu;
    std::uint32_t log = kNone;
    std::uint32_t qso = 0;
    bool Empty() const { return log == kNone; }
};

// A few lines of evidence, in eight bytes: nearly every line has none.
class LineRefList {
  public:
    LineRefList() = default;
    LineRefList(std::vector<LineRef> refs) {
        if (!refs.empty()) {
            refs_ = std::make_unique<std::vector<LineRef>>(std::move(refs));
        }
    }
    LineRefList(const LineRefList& other) : LineRefList(other.Copy()) {}
    LineRefList(LineRefList&&) noexcept = default;
    LineRefList& operator=(const LineRefList& other) { return *this = LineRefList(other); }
    LineRefList& operator=(LineRefList&&) noexcept = default;

    void push_back(LineRef ref) {
        if (!refs_) {
            refs_ = std::make_unique<std::vector<LineRef>>();
        }
        refs_->push_back(ref);
    }
    void clear() { refs_.reset(); }
    std::size_t size() const { return refs_ ? refs_->size() : 0; }
    bool empty() const { return size() == 0; }
    const LineRef* begin() const { return refs_ ? refs_->data() : nullptr; }
    const LineRef* end() const { return begin() + size(); }
    const LineRef& operator[](std::size_t i) const { return (*refs_)[i]; }

  private:
    std::vector<LineRef> Copy() const { return refs_ ? *refs_ : std::vector<LineRef>(); }

    std::unique_ptr<std::vector<LineRef>> refs_;
};

struct QsoVerdict {
    Verdict verdict = Verdict::kOk;
    bool credited = false;
    int penalty = 0; // points taken off the score for this line
    // BUSTED: the call really worked; BAD-EXCHANGE: the exchange the other
    // station logged as sent; OK: the partner's own error, when there is one;
    // REFUSED: the reason; NIL: whose log was searched; X-QSO: "not scored".
    ShortText detail;
    // The evidence: OK, BAD-EXCHANGE and X-QSO the other log's line it was
    // matched with; BUSTED the real partner's line (in the log of the
    // station the detail names); DUPE this log's earlier line. Empty
    // otherwise.
    LineRef partner;
    // NIL: the other log's lines nearest in time (at most three, within 30
    // minutes) that name this station or a call two edits from it; none
    // means "no line within 30 minutes".
    LineRefList nearest;
};

// A run of a log's lines whose clock was found off by the same amount.
struct ClockSegment {
    int firstLine = 0; // line numbers in the submitted file, inclusive
    int lastLine = 0;
    int offsetMinutes = 0; // the log's time minus its partners'
    int partnerLines = 0;  // the partners' lines that show it
};

struct LogResult {
    std::string call;
    std::string category;      // as written
    std::size_t qsos = 0;      // QSO lines, X-QSO lines not counted
    std::size_t xQsos = 0;     // X-QSO lines
    std::size_t confirmed = 0; // lines confirmed by the other log (OK)
    std::size_t credited = 0;  // lines the score uses: OK, credited UNIQUE and NO-LOG
    std::string claimed;
    long long score = 0; // the contest's score over the credited lines, minus penalties
    // The clock errors found, in file order; with correctClock, the
    // corrections made.
    std::vector<ClockSegment> clock;
    std::vector<QsoVerdict> verdicts; // parallel to the log's qsos
    // Where it is ranked (RankingSection) and what to remark.
    int categoryIndex = kOtherCategory;
    bool checklog = false;
    std::string contest{};     // CONTEST: as written
    bool otherContest = false; // CONTEST: names another contest: ranked among other categories
    std::string declaredModeText{};
    // QSO lines in a contest mode other than the declared CATEGORY-MODE,
    // and their mode codes with their counts in the order first met.
    std::size_t offModeLines = 0;
    std::vector<std::pair<std::string, std::size_t>> offModes{};
};

} // namespace stats::robot
