#include "log/qso_entry.h"

#include <string>

#include "base/text.h"
#include "rules/region.h"

namespace stats {
namespace {

// Upper-cased and trimmed, as a region code is stored.
std::string NormalizeRegion(std::string_view code) {
    std::string region;
    for (char c : code) {
        region.push_back(AsciiUpper(c));
    }
    return std::string(TrimWhiteSpace(region));
}

} // namespace

bool RegionOfQso(const QsoReport& qso, std::string& region) {
    region.clear();
    if (!IsHomeCountry(qso.countryPrefix)) {
        return true;
    }
    const char* code = LookupRegion(qso.workedCall);
    if (code == nullptr) {
        return false;
    }
    region = NormalizeRegion(code);
    return true;
}

QsoFields FieldsOfQso(const QsoReport& qso) {
    QsoFields fields;
    fields.call = qso.workedCall;
    fields.pairCall = qso.workedCall;
    fields.auxText = qso.auxText;
    fields.band = qso.band;
    fields.mode = qso.mode;
    fields.rstRcvd = qso.rstRcvd;
    fields.rstSent = qso.rstSent;
    fields.exchRcvd = qso.exchRcvd;
    fields.exchSent = qso.exchSent;
    fields.freqKhz = qso.freqHz / 1000;
    fields.time = qso.qsoTime;
    return fields;
}

int AddQso(QsoLog& log, BandList& bands, UbnFile& ubn, const QsoReport& qso) {
    if (!IsContestMode(qso.mode)) {
        ubn.WriteRejection(qso, kReasonNoContestMode);
        return 0;
    }
    if (qso.exchRcvd.empty() || qso.exchSent.empty()) {
        ubn.WriteRejection(qso, kReasonNoRxNumber);
        return 0;
    }
    // The band is entered before the region step, so a QSO refused there
    // still leaves its band in the list.
    bands.Enter(qso.band);

    std::string region;
    if (!RegionOfQso(qso, region)) {
        return 0;
    }
    // The record is made of views of the host's texts; the log copies them
    // once, when it stores the record.
    QsoFields fields = FieldsOfQso(qso);
    fields.region = region;
    log.Add(fields);
    return 1;
}

int RemoveQso(QsoLog& log, const QsoReport& qso) {
    if (qso.exchRcvd.empty() || qso.exchSent.empty()) {
        return 0;
    }
    log.RemoveFirst(qso.workedCall, qso.mode, qso.band);
    return 1;
}

} // namespace stats
