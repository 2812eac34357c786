/*
 * Turns one read Cabrillo QSO line into a LogEntry: the QSO as the host would have received it,
 * and an account of the line with its place, time as written, frequency note and the reason it
 * cannot be played. The time comes from ReadLineTime, and the texts are converted to Windows-1251
 * only after every field has been set.
 */
#include "host/logs/cabrillo_mapping.h"

#include <string>

#include "host/logs/country_prefix.h"
#include "host/logs/host_mode.h"
#include "host/logs/qso_time.h"
#include "host/logs/text_encoding.h"

namespace stats::logs {
namespace {

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// "YYYY-MM-DD" and "HHMM"; false with the reason for anything else.
bool ReadLineTime(const std::string& date, const std::string& time, COleDateTime& when,
                  std::string& reason) {
    CivilTime t{};
    // The dashes at indexes 4 and 7 are checked and dropped, giving ReadDate eight digits.
    if (date.size() != 10 || date[4] != '-' || date[7] != '-' ||
        !ReadDate(date.substr(0, 4) + date.substr(5, 2) + date.substr(8, 2), t)) {
        reason = "the date " + Quoted(date) + " is not a date YYYY-MM-DD";
        return false;
    }
    if (!ReadTime(time, false, t)) {
        reason = "the time " + Quoted(time) + " is not a time HHMM";
        return false;
    }
    // Seconds are always 0, since a Cabrillo time holds only hours and minutes.
    when = OleTime(t.year, t.month, t.day, t.hour, t.minute, 0);
    return true;
}

} // namespace

LogEntry MapCabrilloQso(const CabrilloLine& line, std::size_t number) {
    LogEntry entry;
    RecordAsRead& account = entry.record;
    PlayedQso& qso = entry.qso;
    const CabrilloQso& fields = line.qso;
    account.number = number;
    account.line = line.number;
    account.place = "line " + std::to_string(line.number);
    account.call = fields.rcvdCall;
    if (!fields.date.empty() || !fields.time.empty()) {
        account.timeAsWritten = fields.date + " " + fields.time;
    }
    // A problem the reader found stays the reason. A bad time, and then the X-QSO note, fill the
    // reason only while it is empty, so the first fault found is the one reported.
    std::string reason = line.problem;
    {
        qso.workedCall = fields.rcvdCall;
        qso.mode = CabrilloHostMode(fields.mode);
        qso.rstSent = fields.sentRst;
        qso.exchSent = fields.sentExch;
        qso.rstRcvd = fields.rcvdRst;
        qso.exchRcvd = fields.rcvdExch;
        // The prefix is taken from the call as read, before the conversion to Windows-1251 below.
        qso.countryPrefix = CountryPrefixOfCall(qso.workedCall);
        qso.freqHz = fields.freqHz;
        qso.band = fields.band;
        account.mode = qso.mode;
        account.band = qso.band;
        account.freqHz = qso.freqHz;
        if (fields.freqAsMHz) {
            account.freqNote = "the frequency " + Quoted(fields.freq) + " read as MHz";
        }
        std::string timeReason;
        if (ReadLineTime(fields.date, fields.time, qso.time, timeReason)) {
            account.time = qso.time;
        } else if (reason.empty()) {
            reason = timeReason;
        }
    }
    // An X-QSO line is still mapped in full but is never playable.
    if (reason.empty() && line.kind == CabrilloLine::Kind::kXQso) {
        reason = "an X-QSO: line, which does not count for the log that holds it";
    }
    // The host reads Windows-1251; the line came as UTF-8.
    for (std::string* text :
         {&qso.workedCall, &qso.mode, &qso.rstSent, &qso.rstRcvd, &qso.exchSent, &qso.exchRcvd}) {
        *text = Cp1251FromUtf8(*text, account.replacedChars);
    }
    account.reason = reason;
    // An entry is playable only when no reason was found, so a line with an unreadable time is
    // kept but not played.
    entry.playable = reason.empty();
    return entry;
}

} // namespace stats::logs
