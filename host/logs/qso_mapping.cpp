/*
 * Turns one ADIF record into a LogEntry: the QSO fields the host plays, plus an account of the
 * record as read, with the reason it cannot be played. MapAdifRecord reads the fields through the
 * helpers above it. ReadExchange takes a "599 343" text exchange apart, ReadQsoTime builds the
 * date-time, and ReadFreqAndBand reconciles FREQ with BAND. Problems are checked in the order
 * call, time, band and frequency, and only the first is kept as the reason. The account's texts
 * come out in UTF-8, and the host's fields are moved to Windows-1251 unless the record is in it
 * already; MapQso and OwnCallOf build on this.
 */
#include "host/logs/qso_mapping.h"

#include <initializer_list>
#include <utility>

#include "base/text.h"
#include "host/logs/country_prefix.h"
#include "host/logs/frequency.h"
#include "host/logs/host_mode.h"
#include "host/logs/qso_time.h"
#include "rules/band_plan.h"
#include "rules/modes.h"

namespace stats::logs {
namespace {

// ASCII letters only; every other byte, including Windows-1251 and UTF-8 bytes, passes unchanged.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A missing field and an empty one both give "", so callers that must tell them apart use Find, as
// ReadExchange does for the report field.
std::string Text(const AdifRecord& record, std::string_view name) {
    const std::string* data = record.Find(name);
    return data != nullptr ? *data : std::string();
}

bool AllDigits(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    // Empty text is false, so "599 " with no number after the report fails in SplitReport.
    return !text.empty();
}

// An exchange as TR4W and N1MM write it in STX_STRING and SRX_STRING: the
// report, blanks, the number ("599 343"). False for any other text.
bool SplitReport(std::string_view text, const std::string& mode, std::string& report,
                 std::string& number) {
    text = TrimWhiteSpace(text);
    // Phone reports are readability and strength; the others add a tone.
    const ContestMode* contestMode = FindContestMode(mode);
    // An unknown mode gives null and is treated as not phone, so it needs a three-digit report.
    const bool phone = contestMode != nullptr && contestMode->group == ModeGroup::Phone;
    const std::size_t digits = phone ? 2 : 3;
    // The size test keeps text[digits] in range. For CW, "599 343" gives report "599" and number
    // "343", while "599343" fails because text[3] is no blank. For phone, "59 12" gives "59" and
    // "12".
    if (text.size() <= digits || !AllDigits(text.substr(0, digits)) ||
        !IsWhiteSpace(text[digits])) {
        return false;
    }
    const std::string_view rest = TrimWhiteSpace(text.substr(digits));
    // "599 343 A" fails here, and the caller keeps the whole text as the exchange.
    if (!AllDigits(rest)) {
        return false;
    }
    report = std::string(text.substr(0, digits));
    number = std::string(rest);
    return true;
}

// The exchange and report of one side: `numberField` (STX, SRX) wins; a
// text field that holds the report too is taken apart.
void ReadExchange(const AdifRecord& record, std::string_view numberField,
                  std::string_view textField, std::string_view reportField, const std::string& mode,
                  std::string& exchange, std::string& report) {
    // Read first, so the report field stays in place even when the number field wins below.
    report = Text(record, reportField);
    // A number field of blanks counts as absent and falls back to the text field.
    if (const std::string* number = record.Find(numberField);
        number != nullptr && !TrimWhiteSpace(*number).empty()) {
        exchange = *number;
        return;
    }
    exchange = Text(record, textField);
    std::string splitReport;
    std::string splitNumber;
    if (SplitReport(exchange, mode, splitReport, splitNumber)) {
        exchange = splitNumber;
        // A report field that exists, even an empty one, wins; the split report fills only a
        // missing one.
        if (record.Find(reportField) == nullptr) {
            report = splitReport;
        }
    }
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// QSO_DATE and TIME_ON; false with the reason when they give no date-time.
bool ReadQsoTime(const AdifRecord& record, COleDateTime& when, std::string& reason) {
    const std::string* date = record.Find("QSO_DATE");
    const std::string* time = record.Find("TIME_ON");
    // A missing date is reported before a missing time, and the date is checked before the time is
    // parsed.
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
    // Seconds are allowed, so both HHMM and HHMMSS are accepted.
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
    // With no FREQ, the band alone decides, and the frequency is 0.
    if (freq.empty()) {
        qso.freqHz = 0;
        if (qso.band.empty()) {
            reason = "neither BAND nor FREQ";
            return false;
        }
        return true;
    }
    const std::initializer_list<FreqUnit> units = {FreqUnit::kMHz, FreqUnit::kKHz, FreqUnit::kHz};
    // The units are tried in the listed order, and reading.unit tells which one was taken. With
    // BAND "20m" and FREQ "14025", the reading as MHz does not fit the band, the reading as kHz
    // does, and a note is written.
    if (qso.band.empty() || IsPlanBand(qso.band)) {
        const FreqReading reading = ReadFreqInBand(freq, units, qso.band);
        if (reading.found) {
            qso.freqHz = reading.hz;
            // An empty band is filled here from FREQ.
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
        // The band is known, so the record stays playable; only the frequency is dropped.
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

LogEntry MapAdifRecord(const AdifRecord& record, TextEncoding encoding) {
    LogEntry entry;
    PlayedQso& qso = entry.qso;
    RecordAsRead& account = entry.record;
    account.number = record.number;
    // The record's byte offset in the file, as its place.
    account.place = "offset " + std::to_string(record.offset);

    qso.workedCall = Text(record, "CALL");
    qso.mode = AdifHostMode(Text(record, "MODE"), Text(record, "SUBMODE"));
    ReadExchange(record, "STX", "STX_STRING", "RST_SENT", qso.mode, qso.exchSent, qso.rstSent);
    ReadExchange(record, "SRX", "SRX_STRING", "RST_RCVD", qso.mode, qso.exchRcvd, qso.rstRcvd);
    qso.countryPrefix = CountryPrefix(record.Find("DXCC"), qso.workedCall);
    qso.band = Text(record, "BAND");
    // Lowered before ReadFreqAndBand, so that IsPlanBand and the band plan see the same form as
    // their own bands.
    for (char& c : qso.band) {
        c = Lower(c); // ADIF bands are case-insensitive; the module's are "160m" and the like
    }

    std::string reason;
    // The checks still run after a failure, so the account gets its time, band and frequency note
    // even for a record that cannot be played.
    if (qso.workedCall.empty()) {
        reason = "no CALL";
    }
    std::string timeReason;
    // account.time is set only when the date and time are valid.
    if (ReadQsoTime(record, qso.time, timeReason)) {
        account.time = qso.time;
    } else if (reason.empty()) {
        reason = timeReason;
    }
    std::string freqReason;
    if (!ReadFreqAndBand(record, qso, account.freqNote, freqReason) && reason.empty()) {
        reason = freqReason;
    }

    // The account's texts are converted from the qso fields before the loop below overwrites those
    // fields, so these lines must stay before the loop.
    account.call = Utf8Text(qso.workedCall, encoding);
    const std::string date = Text(record, "QSO_DATE");
    const std::string time = Text(record, "TIME_ON");
    // The blank is added only when both the date and the time are present.
    account.timeAsWritten = date + (date.empty() || time.empty() ? "" : " ") + time;
    account.band = Utf8Text(qso.band, encoding);
    account.mode = Utf8Text(qso.mode, encoding);
    account.timeAsWritten = Utf8Text(account.timeAsWritten, encoding);
    account.freqHz = qso.freqHz;
    account.name = Utf8Text(Text(record, "NAME"), encoding);
    // The reason and the note quote raw field texts, so they are converted too.
    account.reason = Utf8Text(reason, encoding);
    account.freqNote = Utf8Text(account.freqNote, encoding);
    // For Windows-1251 the host's fields are kept byte for byte. The country prefix is not
    // converted here.
    if (encoding != TextEncoding::kCp1251) {
        // The host reads Windows-1251.
        for (std::string* text : {&qso.workedCall, &qso.mode, &qso.rstSent, &qso.rstRcvd,
                                  &qso.exchSent, &qso.exchRcvd, &qso.band}) {
            *text = Cp1251FromUtf8(Utf8Text(*text, encoding), account.replacedChars);
        }
    }
    entry.playable = reason.empty();
    return entry;
}

PlayedQso MapQso(const AdifRecord& record) {
    // Uses the default encoding, Windows-1251; the message names the record's number and byte
    // offset.
    LogEntry entry = MapAdifRecord(record);
    if (!entry.playable) {
        throw MappingError("record " + std::to_string(record.number) + " (offset " +
                           std::to_string(record.offset) + "): " + entry.record.reason);
    }
    return std::move(entry.qso);
}

std::string OwnCallOf(const std::vector<AdifField>& header, const AdifRecord* firstRecord) {
    // For each name the header comes before the first record, so STATION_CALLSIGN in the first
    // record beats OPERATOR in the header. Fields of blanks are passed over, and the first
    // non-blank duplicate wins.
    const auto find = [&](std::string_view name) -> const std::string* {
        for (const AdifField& field : header) {
            if (field.name == name && !TrimWhiteSpace(field.data).empty()) {
                return &field.data;
            }
        }
        const std::string* data = firstRecord != nullptr ? firstRecord->Find(name) : nullptr;
        return data != nullptr && !TrimWhiteSpace(*data).empty() ? data : nullptr;
    };
    for (const char* name : {"STATION_CALLSIGN", "OPERATOR", "MY_CALL"}) {
        if (const std::string* call = find(name)) {
            std::string own(TrimWhiteSpace(*call));
            for (char& c : own) {
                c = AsciiUpper(c);
            }
            return own;
        }
    }
    // Empty when none of the three names holds anything but blanks.
    return std::string();
}

std::string OwnCallOf(const AdifLog& log) {
    // A log without records is searched in its header only.
    return OwnCallOf(log.header, log.records.empty() ? nullptr : &log.records.front());
}

} // namespace stats::logs
