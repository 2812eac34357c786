/*
 * Turns fuzzer bytes into a bounded sequence of export calls and changes around the module. Each
 * Next reads one step byte, decodes that step's arguments from the input and appends zero or more
 * Calls. Steps that replay stored records read the caller's SequenceState for the log, the clock
 * and the Cabrillo file name. Texts and times drawn earlier are kept in small rings so later calls
 * can repeat them, and limits on QSO calls and stored text bytes cap what one input can add. Each
 * value reads input in a fixed order, so changing the order of reads changes what every saved
 * input decodes to.
 */
#include "tests/fuzz/call_sequence_decoder.h"

#include <cstring>
#include <iterator>
#include <limits>

namespace stats::fuzzing {
namespace {

// Next returns false once this many steps have been taken, even if input is left.
constexpr std::size_t kMaxSteps = 200;
constexpr std::size_t kMaxQsos = 1024; // per input, so that one input stays quick
// LongText gives this length, one byte less, a few hundred bytes, or at least this many by
// repeating a piece.
constexpr std::size_t kLongText = 65536;
// Bytes of QSO text an input may add between resets: the checks after every
// call read the log and its files, so this keeps long texts from making an
// input slow.
constexpr std::size_t kStoredTextBudget = 1 << 20;

} // namespace

// Each list is built once. Role::Any, and any role the switch does not name, gets the list of
// line-break markers and mixed texts.
const std::vector<std::string>& CallSequenceDecoder::Words(Role role) {
    static const std::vector<std::string> calls = {
        "RA3ABC",   "UA3ABC", "R3ABC",  "RZ9UA",  "UA9VAA", "UA1EAA", "UA2FAA",
        "R9AB",     "DL1ABC", "UA0AAA", "R3A",    "R3",     "ua3abc", "Uz3ABC",
        "RA3ABC/9", "",       "A",      "RA3JAA", "UA1AAA", "RA3ABD", "\xD0\xC0\x33\xC0\xC1",
        "UA3AAA/P"};
    static const std::vector<std::string> modes = {"CW", "SSB", "BPSK63", "BPSK62", "CW", "SSB",
                                                   "CW", "cw",  "CW ",    "RTTY",   "",   "SSB\t"};
    static const std::vector<std::string> exchanges = {"00101", "00202", "599", "12345",
                                                       "1",     "0",     " ",   "00000"};
    static const std::vector<std::string> reports = {"599", "59", "579", "5NN", ""};
    static const std::vector<std::string> prefixes = {"UA", "UA2", "UA9", "UA0",
                                                      "ua", "UA ", "DL",  ""};
    static const std::vector<std::string> bands = {"160m",
                                                   "80m",
                                                   "40m",
                                                   "20m",
                                                   "15m",
                                                   "10m",
                                                   "0160m",
                                                   "160M",
                                                   "2m",
                                                   "6m",
                                                   "160m ",
                                                   "",
                                                   "12345678901234567890",
                                                   "123456789012345678901"};
    static const std::vector<std::string> ownCalls = {"UA3AAA", "UA3AAA/P", "R3A\\B", " UA3AAA ",
                                                      "",       "..",       ".",      "cabrillo"};
    static const std::vector<std::string> any = {
        "<CR>", "<LF>", "\r\n", "line 1\r\nline 2", "<CR><LF>", "\xC8\xCD\xC4", "a<CR>b", "\t"};
    switch (role) {
    case Role::Call:
        return calls;
    case Role::Mode:
        return modes;
    case Role::Exchange:
        return exchanges;
    case Role::Report:
        return reports;
    case Role::Prefix:
        return prefixes;
    case Role::Band:
        return bands;
    case Role::OwnCall:
        return ownCalls;
    case Role::Any:
        break;
    }
    return any;
}

// Returns false only when the step limit is reached or the input is used up. A step whose decoder
// appends nothing still counts and returns true, for instance a stored-record step on an empty log
// or an add over a limit.
bool CallSequenceDecoder::Next(const SequenceState& state, std::vector<Call>& calls) {
    calls.clear();
    if (steps_ >= kMaxSteps || in_.Done()) {
        return false;
    }
    ++steps_;
    static const char* const kNames[] = {"ResetStats0",
                                         "AddData0",
                                         "AddData0",
                                         "AddData0 run",
                                         "AddData0 again",
                                         "RemoveData0",
                                         "RemoveData0 stored",
                                         "CheckCall0",
                                         "CheckCall0 stored",
                                         "GetResult0",
                                         "small exports",
                                         "reload",
                                         "clock",
                                         "file fault",
                                         "setting",
                                         "allocation failure"};
    // Sixteen step kinds by one byte; values 1 and 2 both give a plain add, so single adds come up
    // twice as often.
    const int step = in_.Byte() % 16;
    stepName_ = kNames[step];
    switch (step) {
    case 0:
        calls.emplace_back(DecodeReset());
        // A reset starts a fresh log, so the stored-text budget starts again from zero.
        storedBytes_ = 0;
        break;
    case 1:
    case 2:
        DecodeAdd(DecodeQso(state), calls);
        break;
    case 3:
        DecodeBurst(state, calls);
        break;
    case 4:
        DecodeAddStoredAgain(state, calls);
        break;
    case 5: {
        RemoveCall remove{DecodeQso(state), Junk()};
        remove.junk = DecodeJunk();
        calls.emplace_back(std::move(remove));
        break;
    }
    case 6:
        DecodeRemoveStored(state, calls);
        break;
    case 7: {
        Text call = DecodeText(Role::Call);
        Text mode = DecodeText(Role::Mode);
        calls.emplace_back(DecodeCheck(std::move(call), std::move(mode)));
        break;
    }
    case 8:
        DecodeCheckStored(state, calls);
        break;
    case 9:
        // GetResult0 gets a null result pointer one time in sixteen.
        calls.emplace_back(ResultCall{in_.Byte() % 16 == 0});
        break;
    case 10:
        calls.emplace_back(DecodeSmallCalls());
        break;
    case 11:
        calls.emplace_back(ReloadModule{});
        // Reloading the module also empties the log, so the budget is reset here too.
        storedBytes_ = 0;
        break;
    case 12:
        DecodeClock(calls);
        break;
    case 13:
        calls.emplace_back(DecodeFileFault(state));
        break;
    case 14:
        calls.emplace_back(DecodeSetting());
        break;
    default: {
        FailAllocation failure;
        // The countdown is either a single byte (0 to 255) or a 16-bit value cut to 0 to 2047.
        failure.countdown = in_.Byte() % 2 == 0 ? in_.Byte() : in_.U16() % 2048;
        failure.persistent = in_.Bit();
        calls.emplace_back(failure);
        break;
    }
    }
    return true;
}

// Mostly a word of the role, so that calls often get through to the module's
// deeper steps; else null, empty, a recent text again, any bytes, or a long
// text.
Text CallSequenceDecoder::DecodeText(Role role) {
    const auto& words = Words(role);
    std::string text;
    // Out of sixteen: 0 gives null, 1 empty, 2 to 9 a word of the role, 10 and 11 a recent text,
    // 12 and 13 raw bytes, 14 a word with raw bytes after it, and 15 long or raw text.
    switch (in_.Byte() % 16) {
    case 0:
        return std::nullopt;
    case 1:
        break;
    case 10:
    case 11:
        if (!recentTexts_.empty()) {
            // Recent texts were truncated before they were stored, so they are returned as they
            // are and not stored again.
            return recentTexts_[in_.Below(recentTexts_.size())];
        }
        // With nothing remembered yet, the role's first word stands in.
        text = words[0];
        break;
    case 12:
    case 13:
        text = in_.Bytes(40);
        break;
    case 14:
        text = words[in_.Below(words.size())];
        text += in_.Bytes(6);
        break;
    case 15: // long texts are costly to check, so a quarter of these only
        text = in_.Byte() % 4 == 0 ? LongText() : in_.Bytes(40);
        break;
    default:
        text = words[in_.Below(words.size())];
        break;
    }
    // A text with a NUL inside is cut there: "ab", a NUL, then "c" becomes "ab", as the host would
    // pass it.
    text.resize(std::strlen(text.c_str())); // the host's texts end at their NUL
    Remember(text);
    return text;
}

std::string CallSequenceDecoder::LongText() {
    // Setting the low bit keeps the byte from being NUL, which would otherwise cut the whole long
    // text to nothing at the NUL truncation in DecodeText.
    const char byte = static_cast<char>(in_.Byte() | 1);
    switch (in_.Byte() % 4) {
    case 0:
        return std::string(kLongText, byte);
    case 1:
        return std::string(kLongText - 1, byte);
    case 2:
        return std::string(200 + in_.Below(100), byte);
    default: {
        std::string piece = in_.Bytes(8);
        piece.push_back(byte);
        std::string text;
        // The piece always holds at least the pushed byte, so the loop ends. The result reaches
        // kLongText or runs past it by less than one piece.
        while (text.size() < kLongText) {
            text += piece;
        }
        return text;
    }
    }
}

// Holds up to sixteen texts, then overwrites them in turn, oldest slot first.
void CallSequenceDecoder::Remember(const std::string& text) {
    if (recentTexts_.size() < 16) {
        recentTexts_.push_back(text);
    } else {
        recentTexts_[recentIndex_++ % recentTexts_.size()] = text;
    }
}

Time CallSequenceDecoder::DecodeTime(const SequenceState& state) {
    static const double kSpecial[] = {
        std::numeric_limits<double>::quiet_NaN(),
        -std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::max(),
        -std::numeric_limits<double>::max(),
        std::numeric_limits<double>::denorm_min(),
        0.0,
        -0.0,
        -1.25,
        2958465.0,
        2958465.9999999,
        2958466.0,
        -657434.0,
        -657434.9999999,
        -657435.0,
        41164.999994212963, // a hair before midnight: rounds into the next day
        1e18,
        -1e18,
    };
    COleDateTime time;
    // Out of six: 0 gives null, 1 any double with any status, 2 a special value, 5 a recent time
    // if there is one, and the rest a time near the clock.
    switch (in_.Byte() % 6) {
    case 0:
        return std::nullopt;
    case 1:
        time = COleDateTime(in_.Double(), COleDateTime::valid);
        // m_status is set straight from 32 input bits, so statuses outside the named ones reach
        // the module too.
        time.m_status = in_.I32();
        break;
    case 2: {
        time = COleDateTime(kSpecial[in_.Below(std::size(kSpecial))], COleDateTime::valid);
        const std::uint8_t status = in_.Byte();
        // Bytes below 128 give status 0, below 192 status 1, below 240 status 2, and the rest take
        // any 32-bit value.
        time.m_status = status < 128 ? 0 : status < 192 ? 1 : status < 240 ? 2 : in_.I32();
        break;
    }
    case 5:
        if (!recentTimes_.empty()) {
            return recentTimes_[in_.Below(recentTimes_.size())];
        }
        [[fallthrough]];
    default: {
        // Near the clock, so that the round check finds repeats.
        const CivilTime now = state.Now();
        // The signed byte divided by four shifts the minute by -32 to 31, and the second is taken
        // anew.
        const int minutes = static_cast<std::int8_t>(in_.Byte()) / 4;
        time =
            OleTime(now.year, now.month, now.day, now.hour, now.minute + minutes, in_.Byte() % 60);
        break;
    }
    }
    // Up to eight times are kept, after that a random slot is replaced; a recent time that is
    // returned is not stored again.
    if (recentTimes_.size() < 8) {
        recentTimes_.push_back(time);
    } else {
        recentTimes_[in_.Below(recentTimes_.size())] = time;
    }
    return time;
}

// Out of three: any 32-bit value, a special edge value, or 1800000 plus up to 27999999, which
// stays between 1.8 and 29.8 MHz.
std::uint32_t CallSequenceDecoder::DecodeFrequency() {
    static const std::uint32_t kSpecial[] = {0, 999, 1000, 1999, 4294967295u, 4294967000u};
    switch (in_.Byte() % 3) {
    case 0:
        return in_.U32();
    case 1:
        return kSpecial[in_.Below(std::size(kSpecial))];
    default:
        return 1800000 + in_.U32() % 28000000;
    }
}

// Zero and one each a third of the time, else any 32-bit integer.
int CallSequenceDecoder::DecodeInt() {
    switch (in_.Byte() % 3) {
    case 0:
        return 0;
    case 1:
        return 1;
    default:
        return in_.I32();
    }
}

Junk CallSequenceDecoder::DecodeJunk() {
    Junk junk;
    // Out of four: no text or time, an empty text with an invalid time, up to sixteen bytes cut at
    // their NUL with a status from any 32 bits, or a long text of J with a NaN time marked valid.
    switch (in_.Byte() % 4) {
    case 0:
        break;
    case 1:
        junk.text = std::string();
        junk.time = COleDateTime(in_.Double(), COleDateTime::invalid);
        break;
    case 2:
        junk.text = in_.Bytes(16);
        junk.text->resize(std::strlen(junk.text->c_str()));
        junk.time = COleDateTime(41164.5, static_cast<COleDateTime::DateTimeStatus>(in_.I32()));
        break;
    default:
        junk.text = std::string(kLongText, 'J');
        junk.time = COleDateTime(std::numeric_limits<double>::quiet_NaN(), COleDateTime::valid);
        break;
    }
    // The number fields are read in every case, so each junk reads the same kinds of input
    // whichever case was chosen.
    junk.integer = in_.I32();
    junk.unsignedInteger = in_.U32();
    junk.real = in_.Double();
    return junk;
}

Qso CallSequenceDecoder::DecodeQso(const SequenceState& state) {
    Qso q;
    q.ownCall = DecodeText(Role::OwnCall);
    q.workedCall = DecodeText(Role::Call);
    q.time = DecodeTime(state);
    q.freqHz = DecodeFrequency();
    q.mode = DecodeText(Role::Mode);
    q.rstSent = DecodeText(Role::Report);
    q.rstRcvd = DecodeText(Role::Report);
    q.exchSent = DecodeText(Role::Exchange);
    q.exchRcvd = DecodeText(Role::Exchange);
    q.countryPrefix = DecodeText(Role::Prefix);
    // Half the QSOs get an empty aux text, and the rest a text of any role.
    q.auxText = in_.Bit() ? DecodeText(Role::Any) : Text(std::string());
    q.band = DecodeText(Role::Band);
    return q;
}

// The QSO the host reports for a stored record, to add again or remove: a
// region comes back from the call with a home-country prefix.
Qso CallSequenceDecoder::QsoOfRecord(const QsoRecord& r) {
    Qso q;
    // The own call is fixed, so the re-reported QSO differs from the record only where the caller
    // changes it.
    q.ownCall = std::string("UA3AAA");
    q.workedCall = r.call;
    q.time = r.time;
    // Up to 996 Hz is added within the kHz, so it rounds back to the stored kHz. At 4294966 kHz
    // that is 4294966996, still below 2^32; from 4294967 on nothing is added.
    q.freqHz = r.freqKhz * 1000 + (r.freqKhz < 4294967 ? in_.Byte() % 250 * 4 : 0);
    q.mode = r.mode;
    q.rstSent = r.rstSent;
    q.rstRcvd = r.rstRcvd;
    q.exchSent = r.exchSent;
    q.exchRcvd = r.exchRcvd;
    q.countryPrefix = std::string(r.region.empty() ? "DL" : "UA");
    q.auxText = r.auxText;
    q.band = r.band;
    return q;
}

ResetCall CallSequenceDecoder::DecodeReset() {
    ResetCall reset;
    reset.first = DecodeText(Role::Any);
    reset.reportMode = DecodeInt();
    reset.ownCall = DecodeText(Role::OwnCall);
    reset.junk = DecodeJunk();
    using Answer = DialogScript::Answer;
    static const Answer kAnswers[] = {Answer::Cancel, Answer::Failed, Answer::Ok, Answer::OkEdited,
                                      Answer::Other};
    // One byte picks one of the five answers evenly, up to the bias of 256 not being a multiple of
    // five.
    reset.dialog.answer = kAnswers[in_.Byte() % 5];
    if (reset.dialog.answer == Answer::OkEdited) {
        // Each of the ten fields, numbered in DialogScript's order, is edited when its bit is set;
        // the null case gives an empty text through Value.
        for (std::size_t field = 0; field < 10; ++field) {
            if (in_.Bit()) {
                reset.dialog.edits.emplace_back(field, std::string(Value(DecodeText(Role::Any))));
            }
        }
    } else if (reset.dialog.answer == Answer::Other) {
        reset.dialog.other = in_.I32();
    }
    return reset;
}

void CallSequenceDecoder::DecodeAdd(const Qso& q, std::vector<Call>& calls) {
    // Refused QSOs count too: their lines go to the UBN file.
    const std::size_t bytes =
        Value(q.ownCall).size() + Value(q.workedCall).size() * 2 + Value(q.mode).size() +
        Value(q.rstSent).size() + Value(q.rstRcvd).size() + Value(q.exchSent).size() +
        Value(q.exchRcvd).size() + Value(q.auxText).size() + Value(q.band).size();
    // An add is dropped without a trace once 1024 QSO calls were decoded or the text would pass
    // the budget. With every other field empty, a 65536-byte worked call counts 131072 bytes, so
    // eight fit the 1 MiB exactly and a ninth is dropped.
    if (qsoCalls_ >= kMaxQsos || storedBytes_ + bytes > kStoredTextBudget) {
        return;
    }
    ++qsoCalls_;
    storedBytes_ += bytes;
    calls.emplace_back(AddCall{q, DecodeJunk()});
}

void CallSequenceDecoder::DecodeBurst(const SequenceState& state, std::vector<Call>& calls) {
    Qso q = DecodeQso(state);
    // One QSO is repeated 1 to 256 times from a few input bytes, each copy checked against the
    // limits in DecodeAdd.
    const std::size_t count = 1 + in_.U16() % 256;
    const std::uint8_t variation = in_.Byte() % 4;
    const std::string call(Value(q.workedCall));
    const COleDateTime time = TimeOf(q.time);
    const auto& bands = Words(Role::Band);
    for (std::size_t i = 0; i < count && qsoCalls_ < kMaxQsos; ++i) {
        switch (variation) {
        case 0:
            // Distinct calls: the worked call with 0, 1, 2 and so on added.
            q.workedCall = call + std::to_string(i);
            break;
        case 1:
            // Each copy one minute later, as 1/1440 of a day, keeping the first time's status; a
            // null time starts from 0.
            q.time = COleDateTime(time.m_dt + static_cast<double>(i) / 1440.0, time.GetStatus());
            break;
        case 2:
            q.band = bands[i % bands.size()];
            // Bands cycle over the band words while calls repeat every seven, so the same call
            // comes back on other bands.
            q.workedCall = call + std::to_string(i % 7);
            break;
        default: // the same QSO again and again
            break;
        }
        DecodeAdd(q, calls);
    }
}

void CallSequenceDecoder::DecodeAddStoredAgain(const SequenceState& state,
                                               std::vector<Call>& calls) {
    if (state.StoredCount() == 0) {
        return;
    }
    Qso q = QsoOfRecord(state.Stored(in_.Below(state.StoredCount())));
    Text* fields[] = {&q.workedCall, &q.mode,    &q.rstSent, &q.rstRcvd, &q.exchSent,
                      &q.exchRcvd,   &q.auxText, &q.band,    &q.ownCall};
    // Out of eleven: 0 to 8 replace one field with any text, 9 draws a new time, and 10 leaves the
    // QSO exactly as stored.
    const std::size_t change = in_.Below(std::size(fields) + 2);
    if (change < std::size(fields)) {
        *fields[change] = DecodeText(Role::Any);
    } else if (change == std::size(fields)) {
        q.time = DecodeTime(state);
    }
    DecodeAdd(q, calls);
}

void CallSequenceDecoder::DecodeRemoveStored(const SequenceState& state, std::vector<Call>& calls) {
    if (state.StoredCount() == 0) {
        return;
    }
    // Only the call, mode and band come from the record. The sent exchange is decoded or "1", the
    // received one "2", and the time is new, while the other fields stay null and the frequency 0.
    const QsoRecord& r = state.Stored(in_.Below(state.StoredCount()));
    RemoveCall remove;
    remove.qso.workedCall = r.call;
    remove.qso.mode = r.mode;
    remove.qso.band = r.band;
    remove.qso.exchSent = in_.Bit() ? DecodeText(Role::Exchange) : Text("1");
    remove.qso.exchRcvd = std::string("2");
    remove.qso.time = DecodeTime(state);
    remove.junk = DecodeJunk();
    calls.emplace_back(std::move(remove));
}

CheckCall CallSequenceDecoder::DecodeCheck(Text call, Text mode) {
    CheckCall check;
    check.call = std::move(call);
    check.mode = std::move(mode);
    check.junk = DecodeJunk();
    const std::uint8_t buffers = in_.Byte();
    // A null warning buffer one time in sixteen. Since a remainder of 0 by 16 also means 0 by 4,
    // it never comes with the null spare, which needs 1 by 4.
    check.nullWarning = buffers % 16 == 0;
    check.nullSpare = buffers % 4 == 1;
    return check;
}

void CallSequenceDecoder::DecodeCheckStored(const SequenceState& state, std::vector<Call>& calls) {
    if (state.StoredCount() == 0) {
        return;
    }
    const QsoRecord& r = state.Stored(in_.Below(state.StoredCount()));
    // At the record's own time, so that it is in the running round.
    CivilTime at;
    // The clock is set only when the record's time converts; otherwise the check runs at whatever
    // clock is set.
    const bool timed = ToCivilTime(r.time, at);
    CheckCall check = DecodeCheck(r.call, r.mode);
    if (timed) {
        check.clock = at;
    }
    calls.emplace_back(std::move(check));
}

SmallCalls CallSequenceDecoder::DecodeSmallCalls() {
    SmallCalls small;
    small.exchange = DecodeText(Role::Exchange);
    small.other = DecodeText(Role::Any);
    // Half the time the set index is -1, 0 or 1, else any 32-bit integer.
    small.setIndex = in_.Byte() % 2 == 0 ? in_.Byte() % 3 - 1 : in_.I32();
    small.refuse = DecodeInt();
    small.integer = in_.I32();
    small.setup = in_.Bit();
    return small;
}

void CallSequenceDecoder::DecodeClock(std::vector<Call>& calls) {
    // Half the time the clock moves to a recent QSO time; if that time does not convert, the step
    // adds no call.
    if (in_.Bit() && !recentTimes_.empty()) {
        CivilTime at;
        if (ToCivilTime(recentTimes_[in_.Below(recentTimes_.size())], at)) {
            calls.emplace_back(SetClock{at});
        }
        return;
    }
    CivilTime at;
    // Years 1990 to 2049; days stop at 28, so every month and year gives a real date.
    at.year = 1990 + in_.Byte() % 60;
    at.month = 1 + in_.Byte() % 12;
    at.day = 1 + in_.Byte() % 28;
    at.hour = in_.Byte() % 24;
    at.minute = in_.Byte() % 60;
    at.second = in_.Byte() % 60;
    calls.emplace_back(SetClock{at});
}

FileFault CallSequenceDecoder::DecodeFileFault(const SequenceState& state) {
    using Kind = FileFault::Kind;
    FileFault fault;
    // The temporary file's name must fit too.
    const bool fitting = state.CabrilloFileName().size() + 4 <= nameMax_;
    // Seven fault kinds by one byte; only cases 5 and 6 depend on the name fitting.
    switch (in_.Byte() % 7) {
    case 0:
        fault.kind = Kind::ToggleFailingOpens;
        break;
    case 1:
        fault.kind = Kind::ToggleFailingReplace;
        break;
    case 2:
        fault.kind = Kind::WriteTemplate;
        fault.bytes = in_.Bytes(64);
        break;
    case 3:
        fault.kind = Kind::RemoveTemplate;
        break;
    case 4:
        fault.kind = Kind::TemplateAsFolder;
        break;
    case 5:
        if (fitting) {
            fault.kind =
                in_.Bit() ? Kind::ToggleFolderAtCabrilloFile : Kind::ToggleFolderAtTemporaryFile;
        }
        break;
    default:
        if (fitting) {
            fault.kind = Kind::RemoveCabrilloFile;
        }
        break;
    }
    return fault;
}

SetSetting CallSequenceDecoder::DecodeSetting() {
    static const char* const kKeys[] = {"Operators", "Name", "Address", "Claimed",
                                        "Email",     "Club", "SoapBox", "Category"};
    SetSetting setting;
    // One of the eight station keys, with a value of any role, empty for null.
    setting.key = kKeys[in_.Below(std::size(kKeys))];
    setting.value = std::string(Value(DecodeText(Role::Any)));
    return setting;
}

} // namespace stats::fuzzing
