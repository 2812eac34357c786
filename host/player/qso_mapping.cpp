/*
 * Maps one ADIF record to a LogEntry: the QSO to play and the account the report shows. Fields are
 * read without failing. The first problem found (call, then time, then band and frequency) becomes
 * the reason and makes the entry unplayable. A frequency read as kHz or Hz, or not read at all,
 * only adds a note. MapQso throws instead, for callers that need a playable QSO, and OwnCallOf
 * picks the station's call from the records.
 */
#include "host/player/qso_mapping.h"

#include <initializer_list>
#include <utility>

#include "host/player/band_plan.h"
#include "host/player/country_prefix.h"
#include "host/player/frequency.h"
#include "host/player/host_mode.h"
#include "host/player/qso_time.h"

namespace stats::player {
namespace {

// Only ASCII capitals change; other bytes pass through as they are.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Text(const AdifRecord& record, std::string_view name) {
    // A missing field reads as empty, just like one written empty.
    const std::string* data = record.Find(name);
    return data != nullptr ? *data : std::string();
}

// The first of two fields that the log has at all (an empty one counts).
std::string TextOr(const AdifRecord& record, std::string_view first, std::string_view second) {
    // An empty first field still wins, so an empty STX_STRING hides STX.
    const std::string* data = record.Find(first);
    return data != nullptr ? *data : Text(record, second);
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// QSO_DATE and TIME_ON; false with the reason when they give no date-time.
bool ReadQsoTime(const AdifRecord& record, COleDateTime& when, std::string& reason) {
    const std::string* date = record.Find("QSO_DATE");
    const std::string* time = record.Find("TIME_ON");
    // Missing and empty are treated alike. The date is checked first, so a record lacking both
    // reports no QSO_DATE.
    if (date == nullptr || date->empty()) {
        reason = "no QSO_DATE";
        return false;
    }
    if (time == nullptr || time->empty()) {
        reason = "no TIME_ON";
        return false;
    }
    CivilTime t{};
    if (!ReadDate(*date, t)) {
        reason = "QSO_DATE " + Quoted(*date) + " is not a date YYYYMMDD";
        return false;
    }
    if (!ReadTime(*time, true, t)) {
        reason = "TIME_ON " + Quoted(*time) + " is not a time HHMM or HHMMSS";
        return false;
    }
    when = OleTime(t.year, t.month, t.day, t.hour, t.minute, t.second);
    return true;
}

// FREQ and BAND: the frequency in Hz and the band, with a note when FREQ
// was not read as MHz or could not be used; false with the reason when
// there is no band.
bool ReadFreqAndBand(const AdifRecord& record, PlayedQso& qso, std::string& note,
                     std::string& reason) {
    const std::string freq = Text(record, "FREQ");
    // Without FREQ, the frequency is 0 and BAND alone must carry the record.
    if (freq.empty()) {
        qso.freqHz = 0;
        if (qso.band.empty()) {
            reason = "neither BAND nor FREQ";
            return false;
        }
        return true;
    }
    // MHz comes first here. A reading in any other unit earns a note, so the user sees how FREQ
    // was taken.
    const std::initializer_list<FreqUnit> units = {FreqUnit::kMHz, FreqUnit::kKHz, FreqUnit::kHz};
    // With a plan band or no band, FREQ is matched against the plan and may set the band. With no
    // band, a FREQ outside every band makes the record unplayable. A FREQ outside a given band
    // only zeroes the frequency.
    if (qso.band.empty() || IsPlanBand(qso.band)) {
        const FreqReading reading = ReadFreqInBand(freq, units, qso.band);
        if (reading.found) {
            qso.freqHz = reading.hz;
            qso.band = reading.band;
            if (reading.unit != FreqUnit::kMHz) {
                note = "FREQ " + Quoted(freq) + " read as " + UnitName(reading.unit);
            }
            return true;
        }
        if (qso.band.empty()) {
            reason = "no BAND, and FREQ " + Quoted(freq) + " lies in no band";
            return false;
        }
        note = "FREQ " + Quoted(freq) + " is not in " + qso.band +
               " as MHz, kHz or Hz: played with the frequency 0";
        qso.freqHz = 0;
        return true;
    }
    // A band the plan does not know: FREQ cannot be checked against it.
    if (!ParseFreq(freq, FreqUnit::kMHz, qso.freqHz)) {
        note = "FREQ " + Quoted(freq) + " is no frequency in MHz: played with the frequency 0";
        qso.freqHz = 0;
    }
    return true;
}

} // namespace

LogEntry MapAdifRecord(const AdifRecord& record) {
    LogEntry entry;
    PlayedQso& qso = entry.qso;
    RecordAccount& account = entry.record;
    account.number = record.number;
    // The record's byte offset in the file lets the report point to where it stands.
    account.place = "offset " + std::to_string(record.offset);

    qso.workedCall = Text(record, "CALL");
    qso.mode = AdifHostMode(Text(record, "MODE"), Text(record, "SUBMODE"));
    qso.rstSent = Text(record, "RST_SENT");
    qso.rstRcvd = Text(record, "RST_RCVD");
    qso.exchSent = TextOr(record, "STX_STRING", "STX");
    qso.exchRcvd = TextOr(record, "SRX_STRING", "SRX");
    // DXCC may be absent, in which case CountryPrefix gets a null pointer beside the worked call.
    qso.countryPrefix = CountryPrefix(record.Find("DXCC"), qso.workedCall);
    qso.band = Text(record, "BAND");
    for (char& c : qso.band) {
        c = Lower(c); // ADIF bands are case-insensitive; the module's are "160m" and the like
    }

    std::string reason;
    // Only the first reason is kept. The later readers still run, so time, band and frequency are
    // filled wherever they can be.
    if (qso.workedCall.empty()) {
        reason = "no CALL";
    }
    std::string timeReason;
    if (ReadQsoTime(record, qso.time, timeReason)) {
        account.time = qso.time;
    } else if (reason.empty()) {
        reason = timeReason;
    }
    std::string freqReason;
    if (!ReadFreqAndBand(record, qso, account.freqNote, freqReason) && reason.empty()) {
        reason = freqReason;
    }

    account.call = qso.workedCall;
    const std::string date = Text(record, "QSO_DATE");
    const std::string time = Text(record, "TIME_ON");
    // Date and time are joined by a space only when both are there, e.g. "20240217 1203"; either
    // one alone appears by itself.
    account.timeAsWritten = date + (date.empty() || time.empty() ? "" : " ") + time;
    account.band = qso.band;
    account.mode = qso.mode;
    account.freqHz = qso.freqHz;
    account.name = Text(record, "NAME");
    account.reason = reason;
    // The entry is playable exactly when no reason was set.
    entry.playable = reason.empty();
    return entry;
}

PlayedQso MapQso(const AdifRecord& record) {
    LogEntry entry = MapAdifRecord(record);
    if (!entry.playable) {
        // The message names both the record number and its offset, matching the account's place.
        throw MappingError("record " + std::to_string(record.number) + " (offset " +
                           std::to_string(record.offset) + "): " + entry.record.reason);
    }
    return std::move(entry.qso);
}

std::string OwnCallOf(const AdifLog& log) {
    // Field order outranks record order: a STATION_CALLSIGN in any record beats an OPERATOR in the
    // first. Empty values are passed over, and none found gives an empty call.
    for (const char* field : {"STATION_CALLSIGN", "OPERATOR"}) {
        for (const AdifRecord& record : log.records) {
            const std::string* call = record.Find(field);
            if (call != nullptr && !call->empty()) {
                return *call;
            }
        }
    }
    return std::string();
}

} // namespace stats::player
