// Reads a fuzz input as a sequence of export calls, a step at a time. A step
// may name a stored QSO (to add again, remove or check) or a time near the
// clock, so the decoder asks the state the earlier calls left; the same input
// and the same answers give the same calls.
//
// The encoding: a byte picks each step (of 16); texts are mostly words that
// mean something to the module, else null, empty, a recent text again, any
// bytes or 64 KiB long; date-times may be null, NaN, infinite, huge, of any
// status or near the clock. tests/fuzz/make_seeds.py writes inputs in it, and
// the committed corpus depends on it: change it only together with both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "log/qso_record.h"
#include "tests/fuzz/call_sequence.h"
#include "tests/fuzz/fuzz_input.h"

namespace stats::fuzzing {

// What the decoder reads of the state the calls so far left.
class SequenceState {
  public:
    virtual std::size_t StoredCount() const = 0;
    // The stored record i in log order (i < StoredCount()).
    virtual const QsoRecord& Stored(std::size_t i) const = 0;
    virtual CivilTime Now() const = 0;
    // The name of the Cabrillo file the module would write now.
    virtual std::string CabrilloFileName() const = 0;

  protected:
    ~SequenceState() = default;
};

class CallSequenceDecoder {
  public:
    // `nameMax`: the longest file name the module's folder takes.
    CallSequenceDecoder(FuzzInput& in, std::size_t nameMax) : in_(in), nameMax_(nameMax) {}

    // The calls of the next step (none for a step that finds nothing to do),
    // or false when the sequence is over.
    bool Next(const SequenceState& state, std::vector<Call>& calls);

    // The name of the step Next decoded last, for reading a broken input.
    const char* StepName() const { return stepName_; }

  private:
    enum class Role { Call, Mode, Exchange, Report, Prefix, Band, OwnCall, Any };
    static const std::vector<std::string>& Words(Role role);

    Text DecodeText(Role role);
    std::string LongText();
    void Remember(const std::string& text);
    Time DecodeTime(const SequenceState& state);
    std::uint32_t DecodeFrequency();
    int DecodeInt();
    Junk DecodeJunk();
    Qso DecodeQso(const SequenceState& state);
    Qso QsoOfRecord(const QsoRecord& record);

    ResetCall DecodeReset();
    // Adds within the input's limits: appends the call, or nothing when the
    // QSO would pass them.
    void DecodeAdd(const Qso& qso, std::vector<Call>& calls);
    void DecodeBurst(const SequenceState& state, std::vector<Call>& calls);
    void DecodeAddStoredAgain(const SequenceState& state, std::vector<Call>& calls);
    void DecodeRemoveStored(const SequenceState& state, std::vector<Call>& calls);
    CheckCall DecodeCheck(Text call, Text mode);
    void DecodeCheckStored(const SequenceState& state, std::vector<Call>& calls);
    SmallCalls DecodeSmallCalls();
    void DecodeClock(std::vector<Call>& calls);
    FileFault DecodeFileFault(const SequenceState& state);
    SetSetting DecodeSetting();

    FuzzInput& in_;
    std::size_t nameMax_;
    std::size_t steps_ = 0;
    const char* stepName_ = "";
    std::vector<std::string> recentTexts_;
    std::size_t recentIndex_ = 0;
    std::vector<COleDateTime> recentTimes_;
    std::size_t qsoCalls_ = 0;
    std::size_t storedBytes_ = 0; // of the QSOs added since the last reset or reload
};

} // namespace stats::fuzzing
