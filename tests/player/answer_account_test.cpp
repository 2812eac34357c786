/*
 * Checks AnswerAccount, which turns the module's answer for one played QSO (1 for stored, 0 for
 * refused, plus any rejection lines it wrote meanwhile) into an outcome and a reason on a
 * RecordAccount. RegionOf and ReasonOfLine are checked on their own. Qso builds a full QSO from
 * fixed values, so each case changes only the field under test. The account remembers stored QSOs
 * between Take calls, so the steps below depend on their order.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/player/answer_account.h"

namespace stats::player {
namespace {

// The default prefix "UA" makes a home-country QSO. Seconds are fixed at 0, and only the minute
// can vary.
PlayedQso Qso(const char* call, const char* prefix = "UA", int minute = 5) {
    PlayedQso q;
    q.workedCall = call;
    q.time = OleTime(2024, 2, 18, 9, minute, 0);
    q.freqHz = 3526500;
    q.mode = "CW";
    q.rstSent = "599";
    q.rstRcvd = "599";
    q.exchSent = "00001";
    q.exchRcvd = "00101";
    q.countryPrefix = prefix;
    q.band = "80m";
    return q;
}

// A region comes only with a home-country prefix. An empty or foreign prefix gives "", and a home
// call that names no region also gives "".
TEST(AnswerAccount, RegionByTheModulesRule) {
    EXPECT_EQ(RegionOf(Qso("RA3AAA")), "MA");
    EXPECT_EQ(RegionOf(Qso("RA3AAA", "UA9")), "MA"); // any home-country prefix
    EXPECT_EQ(RegionOf(Qso("RA3AAA", "")), "");      // another country
    EXPECT_EQ(RegionOf(Qso("RA3AAA", "DL")), "");
    EXPECT_EQ(RegionOf(Qso("R125IL")), ""); // names no region
}

// The reason is the text after the last exchange, with blanks and the line end trimmed. It is
// found even when glued to the exchange ("00044No RX number"). A line not shaped like a QSO line
// gives the whole line, trimmed.
TEST(AnswerAccount, TheReasonAtTheEndOfARejectionLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"QSO: 3582  RTTY  2024-02-18 0933  UA3VLM  599  00069  UA1COS  599  00030 No contest "
         "mode \n",
         "No contest mode"},
        {"QSO: 7020  CW  2024-02-18 0941  UA3VLM  599  00088  RK1AGZ  599  No RX number\n",
         "No RX number"},
        {"QSO: 3516  CW  2024-02-18 1056  UA3VLM  599    RZ4LH  599  00044No RX number\n",
         "No RX number"},
        {"something else\r\n", "something else"},
    };
    for (const auto& [line, reason] : cases) {
        EXPECT_EQ(ReasonOfLine(line), reason) << line;
    }
}

// A sequence of answers as the module gives them, and what each one meant.
TEST(AnswerAccount, TellsEachAnswer) {
    struct Step {
        const char* label;
        PlayedQso qso;
        int answer;
        const char* newLines;
        RecordOutcome outcome;
        const char* reason;
    };
    // One second later is a different QSO for the account.
    PlayedQso otherSecond = Qso("RA3AAA");
    otherSecond.time = OleTime(2024, 2, 18, 9, 5, 1);
    // 3526999 Hz and 3526500 Hz share the kHz 3526, so this is the same QSO. The call in lower
    // case, by contrast, counts as a different QSO.
    PlayedQso otherFreq = Qso("RA3AAA");
    otherFreq.freqHz = 3526999; // the same kHz: the module keeps kHz only
    PlayedQso otherCase = Qso("ra3aaa");
    // The outcomes follow from the answer and the lines. 1 for a QSO already stored gives
    // kAlreadyHeld, naming the stored record. 0 with a line gives kRefusedWithLine and the line's
    // reason. 0 without a line gives kRefusedNoRegion when the region rule explains the refusal,
    // or kNotPlayed when it does not. Refused QSOs are not stored, so refusing UA1COS twice gives
    // the same outcome twice.
    const Step steps[] = {
        {"stored", Qso("RA3AAA"), 1, "", RecordOutcome::kAccepted, ""},
        {"the same again", Qso("RA3AAA"), 1, "", RecordOutcome::kAlreadyHeld,
         "the same QSO as record 1"},
        {"a second later", otherSecond, 1, "", RecordOutcome::kAccepted, ""},
        {"a frequency of the same kHz", otherFreq, 1, "", RecordOutcome::kAlreadyHeld,
         "the same QSO as record 1"},
        {"the call in lower case", otherCase, 1, "", RecordOutcome::kAccepted, ""},
        {"refused with a line", Qso("UA1COS"), 0, "QSO: ... 00030 No contest mode \n",
         RecordOutcome::kRefusedWithLine, "No contest mode"},
        {"refused without a line", Qso("R125IL"), 0, "", RecordOutcome::kRefusedNoRegion,
         "a home-country call that names no region"},
        // The module could not take it (its memory ran out): not a refusal.
        {"refused without a line, and the rule sees no reason", Qso("OH2AB", ""), 0, "",
         RecordOutcome::kNotPlayed,
         "the module answered 0 without a line for a QSO its rules store: it took no more QSOs "
         "from here on"},
        {"a refused QSO is never held", Qso("UA1COS"), 0, "QSO: ... No RX number\n",
         RecordOutcome::kRefusedWithLine, "No RX number"},
    };
    // One account runs through all the steps. Each step gets a fresh RecordAccount numbered from
    // 1, so "record 1" in a reason means the first step.
    AnswerAccount account;
    std::size_t number = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        RecordAccount record;
        record.number = ++number;
        // Take returns false only for kNotPlayed. Its reason says the module took no further QSOs
        // from that point.
        EXPECT_EQ(account.Take(step.qso, step.answer, step.newLines, record),
                  step.outcome != RecordOutcome::kNotPlayed);
        EXPECT_EQ(record.outcome, step.outcome);
        EXPECT_EQ(record.reason, step.reason);
    }
}

} // namespace
} // namespace stats::player
