// The exports of StatsReference.dll: the argument lists of Stats.dll, each
// call handed to the reference model. A host loads this DLL exactly as it
// loads Stats.dll, so benchmarks can run both through the same calls. As in
// Stats.dll nothing is thrown across the boundary: a call that fails gives
// its refusal or neutral result.
#include <string_view>

#include "plugin/stats_exports.h"
#include "tests/reference/reference_instance.h"

namespace {

using stats::reference::TheReference;

std::string_view Text(const char* text) {
    return text != nullptr ? std::string_view(text) : std::string_view();
}

COleDateTime DateTime(const COleDateTime* value) {
    return value != nullptr ? *value : COleDateTime(0.0, COleDateTime::null);
}

stats::QsoReport MakeQsoReport(const char* ownCall, const char* workedCall,
                               const COleDateTime* qsoTime, unsigned int freqHz, const char* mode,
                               const char* rstSent, const char* rstRcvd, const char* exchSent,
                               const char* exchRcvd, const char* countryPrefix, const char* auxText,
                               const char* band) {
    stats::QsoReport qso;
    qso.ownCall = Text(ownCall);
    qso.workedCall = Text(workedCall);
    qso.qsoTime = DateTime(qsoTime);
    qso.freqHz = freqHz;
    qso.mode = Text(mode);
    qso.rstSent = Text(rstSent);
    qso.rstRcvd = Text(rstRcvd);
    qso.exchSent = Text(exchSent);
    qso.exchRcvd = Text(exchRcvd);
    qso.countryPrefix = Text(countryPrefix);
    qso.auxText = Text(auxText);
    qso.band = Text(band);
    return qso;
}

} // namespace

extern "C" {

// GetNumberOfSets: one contest.
int GetNumberOfSets() {
    return 1;
}

// GetSetName: "Velmora" for index 0, an empty text for any other.
const char* GetSetName(int index) {
    return index == 0 ? "Velmora" : "";
}

// GetExchgCount0: always 1.
int GetExchgCount0(const char*, const char*, const char*) {
    return 1;
}

// IsValidExchg0: 1 when argument 7 is 0 and the exchange (argument 1) is
// exactly five decimal digits; else 0.
int IsValidExchg0(const char* exchange, const char*, const char*, const char*, int, int,
                  int refuse) {
    if (refuse != 0) {
        return 0;
    }
    const std::string_view text = Text(exchange);
    if (text.size() != 5) {
        return 0;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return 0;
        }
    }
    return 1;
}

// SetupSet0: the message box saying there is nothing to set up.
void SetupSet0() {
    try {
        TheReference().SetupSet();
    } catch (...) {
    }
}

// ResetStats0: argument 2 the report mode, argument 3 the own call. Always 1.
int ResetStats0(const char*, int reportMode, const char* ownCall, COleDateTime*, COleDateTime*,
                const char*, const char*, const char*, const char*, const char*, const char*,
                const char*, const char*, const char*, const char*, int, int, int, double, double,
                const char*, const char*, const char*) {
    try {
        return TheReference().ResetStats(reportMode, Text(ownCall));
    } catch (...) {
        return 1;
    }
}

// AddData0: arguments 1 own call, 2 worked call, 3 date-time, 8 frequency in
// Hz, 9 mode, 10 and 11 reports sent and received, 12 and 13 exchanges sent
// and received, 23 country prefix, 30 further text, 32 band.
int AddData0(const char* ownCall, const char* workedCall, COleDateTime* qsoTime, COleDateTime*,
             COleDateTime*, COleDateTime*, unsigned int, unsigned int freqHz, const char* mode,
             const char* rstSent, const char* rstRcvd, const char* exchSent, const char* exchRcvd,
             const char*, const char*, const char*, const char*, const char*, const char*,
             const char*, const char*, const char*, const char* countryPrefix, int, int, int,
             double, double, const char*, const char* auxText, const char*, const char* band,
             const char*) {
    try {
        return TheReference().AddData(MakeQsoReport(ownCall, workedCall, qsoTime, freqHz, mode,
                                                    rstSent, rstRcvd, exchSent, exchRcvd,
                                                    countryPrefix, auxText, band));
    } catch (...) {
        return 0;
    }
}

// RemoveData0: the same arguments as AddData0.
int RemoveData0(const char* ownCall, const char* workedCall, COleDateTime* qsoTime, COleDateTime*,
                COleDateTime*, COleDateTime*, unsigned int, unsigned int freqHz, const char* mode,
                const char* rstSent, const char* rstRcvd, const char* exchSent,
                const char* exchRcvd, const char*, const char*, const char*, const char*,
                const char*, const char*, const char*, const char*, const char*,
                const char* countryPrefix, int, int, int, double, double, const char*,
                const char* auxText, const char*, const char* band, const char*) {
    try {
        return TheReference().RemoveData(MakeQsoReport(ownCall, workedCall, qsoTime, freqHz, mode,
                                                       rstSent, rstRcvd, exchSent, exchRcvd,
                                                       countryPrefix, auxText, band));
    } catch (...) {
        return 0;
    }
}

// CheckCall0: argument 1 the call, 4 the mode, 28 the warning buffer.
int CheckCall0(const char* workedCall, unsigned int, unsigned int, const char* mode, const char*,
               const char*, const char*, const char*, const char*, const char*, const char*,
               const char*, const char*, const char*, int, int, int, double, double, const char*,
               const char*, const char*, const char*, const char*, const char*, const char*, char*,
               char* warningBuffer) {
    try {
        return TheReference().CheckCall(Text(workedCall), Text(mode), warningBuffer);
    } catch (...) {
        return 2;
    }
}

// GetResult0: the summary; *result the score, or -1 after a Cabrillo report.
const char* GetResult0(int* result) {
    try {
        return TheReference().GetResult(result);
    } catch (...) {
        return "";
    }
}

} // extern "C"
