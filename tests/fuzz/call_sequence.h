// One step of an export sequence as the host and its surroundings take it:
// an export call with its arguments as the host passes them (any text or
// date-time may be a null pointer, and the positions the module does not
// read get junk), or a change around the module between calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/ole_date_time.h"

namespace stats::fuzzing {

// A text argument; nullopt is a null pointer.
using Text = std::optional<std::string>;
// A date-time argument; nullopt is a null pointer.
using Time = std::optional<COleDateTime>;

// What the exports read for a null pointer: an empty text, a null date-time.
inline std::string_view Value(const Text& text) {
    return text ? std::string_view(*text) : std::string_view();
}
inline COleDateTime TimeOf(const Time& time) {
    return time ? *time : COleDateTime(0.0, COleDateTime::null);
}

// What the unused positions of one call get.
struct Junk {
    Text text;
    Time time;
    int integer = 0;
    unsigned int unsignedInteger = 0;
    double real = 0.0;
};

// The arguments of AddData0 and RemoveData0 that the module reads.
struct Qso {
    Text ownCall, workedCall, mode, rstSent, rstRcvd, exchSent, exchRcvd, countryPrefix, auxText,
        band;
    Time time;
    std::uint32_t freqHz = 0;
};

// How the station details dialog answers.
struct DialogScript {
    enum class Answer { Cancel, Failed, Ok, OkEdited, Other };
    Answer answer = Answer::Cancel;
    int other = 0; // the result for Answer::Other
    // Field number (callsign, claimed, club, category, contest, email, name,
    // operators, soapbox, address) and the text typed into it.
    std::vector<std::pair<std::size_t, std::string>> edits;
};

struct ResetCall {
    Text first;
    int reportMode = 0;
    Text ownCall;
    Junk junk;
    DialogScript dialog;
};
struct AddCall {
    Qso qso;
    Junk junk;
};
struct RemoveCall {
    Qso qso;
    Junk junk;
};
struct CheckCall {
    Text call, mode;
    Junk junk;
    bool nullWarning = false;       // argument 28 a null pointer
    bool nullSpare = false;         // argument 27 a null pointer
    std::optional<CivilTime> clock; // the clock set first
};
struct ResultCall {
    bool nullResult = false;
};
// GetNumberOfSets, GetSetName, GetExchgCount0, IsValidExchg0 and maybe SetupSet0.
struct SmallCalls {
    Text exchange, other;
    int setIndex = 0;
    int refuse = 0; // IsValidExchg0's argument 7
    int integer = 0;
    bool setup = false;
};
struct ReloadModule {};
struct SetClock {
    CivilTime at;
};
struct FileFault {
    enum class Kind {
        ToggleFailingOpens,
        ToggleFailingReplace,
        WriteTemplate,
        RemoveTemplate,
        TemplateAsFolder,
        // A folder where the module writes its Cabrillo file or the temporary
        // file before it, or no longer a folder there.
        ToggleFolderAtCabrilloFile,
        ToggleFolderAtTemporaryFile,
        RemoveCabrilloFile,
        None,
    };
    Kind kind = Kind::None;
    std::string bytes; // of WriteTemplate
};
struct SetSetting {
    const char* key = "";
    std::string value;
};
// The allocation `countdown` allocations into the next export call fails,
// and with `persistent` every later one of that call.
struct FailAllocation {
    std::size_t countdown = 0;
    bool persistent = false;
};

using Call = std::variant<ResetCall, AddCall, RemoveCall, CheckCall, ResultCall, SmallCalls,
                          ReloadModule, SetClock, FileFault, SetSetting, FailAllocation>;

} // namespace stats::fuzzing
