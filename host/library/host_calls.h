// The host's side of the boundary: the calls of the exports with their full
// argument lists, position by position, as the host makes them. Used with the
// exports linked in (native tests) and with pointers from GetProcAddress (the
// Wine tests, the player, the benchmarks) alike.
#pragma once

#include <string>

#include "base/ole_date_time.h"

namespace stats::host {

// What the host passes at the positions the module does not read.
struct UnusedArguments {
    const char* text;
    COleDateTime time;
    unsigned int number;
    int integer;
    double real;
};
// A host with nothing to say there: empty texts, null date-times, zeros.
inline const UnusedArguments kQuietHost{"", COleDateTime(0.0, COleDateTime::null), 0u, 0, 0.0};
// Junk that the module must ignore: what tests pass to show that it does.
inline const UnusedArguments kJunk{"junk", COleDateTime(12345.678, COleDateTime::invalid), 77u, -1,
                                   4.5};

// One QSO with every argument the module reads.
struct HostQso {
    std::string ownCall = "UA3AAA";
    std::string workedCall = "RA3ABC";
    COleDateTime time = OleTime(2012, 9, 12, 10, 5, 0);
    unsigned int freqHz = 3550000;
    std::string mode = "CW";
    std::string rstSent = "599";
    std::string rstRcvd = "599";
    std::string exchSent = "00101";
    std::string exchRcvd = "00202";
    std::string countryPrefix = "UA";
    std::string auxText = "";
    std::string band = "80m";
};

// AddData0 or RemoveData0.
template <typename QsoExport>
int CallQsoExport(QsoExport fn, const HostQso& q, const UnusedArguments& unused = kJunk) {
    COleDateTime time = q.time;
    COleDateTime other[3] = {unused.time, unused.time, unused.time};
    const char* u = unused.text;
    const int i = unused.integer;
    const double d = unused.real;
    return fn(q.ownCall.c_str(), q.workedCall.c_str(), &time, &other[0], &other[1], &other[2],
              unused.number, q.freqHz, q.mode.c_str(), q.rstSent.c_str(), q.rstRcvd.c_str(),
              q.exchSent.c_str(), q.exchRcvd.c_str(), u, u, u, u, u, u, u, u, u,
              q.countryPrefix.c_str(), i, i, i, d, d, u, q.auxText.c_str(), u, q.band.c_str(), u);
}

template <typename ResetExport>
int CallReset(ResetExport fn, int reportMode, const std::string& ownCall,
              const UnusedArguments& unused = kJunk) {
    COleDateTime other[2] = {unused.time, unused.time};
    const char* u = unused.text;
    const int i = unused.integer;
    const double d = unused.real;
    return fn(u, reportMode, ownCall.c_str(), &other[0], &other[1], u, u, u, u, u, u, u, u, u, u, i,
              i, i, d, d, u, u, u);
}

// `spare` is the buffer of argument 27, which the module never writes;
// `warning` that of argument 28.
template <typename CheckExport>
int CallCheck(CheckExport fn, const std::string& call, const std::string& mode, char* spare,
              char* warning, const UnusedArguments& unused = kJunk) {
    const char* u = unused.text;
    const int i = unused.integer;
    const double d = unused.real;
    return fn(call.c_str(), unused.number, unused.number, mode.c_str(), u, u, u, u, u, u, u, u, u,
              u, i, i, i, d, d, u, u, u, u, u, u, u, spare, warning);
}

} // namespace stats::host
