// A rule changed in its one home changes what the module, the player and the
// contest page do. This test is built twice: over the rules as they are, and
// over the rules with one more contest mode (BPSK31, STATS_RULES_EXTRA_MODE);
// each time every part must follow the table it was built with.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/file_names.h"
#include "host/library/host_calls.h"
#include "host/logs/host_mode.h"
#include "host/logs/log_input.h"
#include "host/player/contest_page.h"
#include "host/player/file_growth.h"
#include "host/player/play_log.h"
#include "plugin/stats_exports.h"
#include "report/cabrillo.h"
#include "rules/modes.h"
#include "tests/support/native_module.h"
#include "tests/support/temp_dir.h"

namespace stats {
namespace {

#ifdef STATS_RULES_EXTRA_MODE
constexpr bool kBuiltWithExtraMode = true;
#else
constexpr bool kBuiltWithExtraMode = false;
#endif

// A CW QSO that counts under any rules, and one in PSK31 as ADIF 2 wrote it.
const char kLog[] =
    "<ADIF_VER:5>3.1.4 <EOH>\n"
    "<CALL:5>OH2AB <QSO_DATE:8>20240218 <TIME_ON:4>0905 <BAND:3>80m <FREQ:6>3.5265 "
    "<MODE:2>CW <RST_SENT:3>599 <RST_RCVD:3>599 <STX_STRING:5>00001 <SRX_STRING:5>00016 "
    "<DXCC:3>224 <EOR>\n"
    "<CALL:5>OH3CD <QSO_DATE:8>20240218 <TIME_ON:4>0906 <BAND:3>80m <FREQ:5>3.580 "
    "<MODE:5>PSK31 <RST_SENT:3>599 <RST_RCVD:3>599 <STX_STRING:5>00002 <SRX_STRING:5>00017 "
    "<DXCC:3>224 <EOR>\n";

class RulesHomeTest : public ::testing::Test {
  protected:
    void SetUp() override { testing::ReloadModule(); }
    void TearDown() override { testing::ReloadModule(); }

    // The log played through the module's exports, as the player plays it.
    player::PlayerRun Play() {
        player::PlayerRun run;
        run.ownCall = "UA3AAA";
        run.logFile = "rules.adi";
        const player::InputLog log = logs::ReadLog(kLog);
        run.kind = log.kind;
        host::CallReset(&ResetStats0, 0, run.ownCall, host::kQuietHost);
        player::FileGrowth rejected;
        rejected.Watch(UbnFileName(run.ownCall));
        records =
            player::PlayEntries(log, [&](const player::PlayedQso& qso, std::string& newLines) {
                const int answer = host::CallQsoExport(
                    &AddData0, player::HostQsoOf(run.ownCall, qso), host::kQuietHost);
                newLines = answer == 1 ? std::string() : rejected.Take();
                return answer;
            });
        for (const player::RecordAccount& record : records) {
            run.tally.Add(record);
        }
        run.summaryText = GetResult0(&run.result);
        return run;
    }

    testing::ScopedTempDir dir;
    std::vector<player::RecordAccount> records; // of the last pass
};

TEST_F(RulesHomeTest, TheTableIsTheOneBuilt) {
    EXPECT_EQ(IsContestMode("BPSK31"), kBuiltWithExtraMode);
    EXPECT_TRUE(IsContestMode("BPSK63"));
}

TEST_F(RulesHomeTest, ModulePlayerAndPageFollowTheModeTable) {
    const bool counted = IsContestMode("BPSK31");

    // The player names the mode by the table's ADIF names.
    EXPECT_EQ(logs::AdifHostMode("PSK31", ""), counted ? "BPSK31" : "PSK31");
    EXPECT_EQ(logs::AdifHostMode("PSK", "PSK31"), counted ? "BPSK31" : "PSK31");

    // The module stores it or refuses it with a line, and writes its code.
    const player::PlayerRun run = Play();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].outcome,
              counted ? player::RecordOutcome::kAccepted : player::RecordOutcome::kRefusedWithLine);
    EXPECT_NE(run.summaryText.find(counted ? "Total\t 2\t" : "Total\t 1\t"), std::string::npos)
        << run.summaryText;
    EXPECT_STREQ(CabrilloModeCode("BPSK31"), counted ? "PM" : "??");

    // The page lists it among the stored QSOs' modes, or as not counted.
    const std::string page = player::RenderContestPage(run);
    const std::size_t modes = page.find("<section id=\"modes\">");
    const std::size_t account = page.find("<section id=\"account\">");
    ASSERT_NE(modes, std::string::npos);
    ASSERT_NE(account, std::string::npos);
    const std::string modesSection = page.substr(modes, page.find("</section>", modes) - modes);
    const std::string accountSection =
        page.substr(account, page.find("</section>", account) - account);
    EXPECT_EQ(modesSection.find("<th>BPSK31</th>") != std::string::npos, counted);
    EXPECT_EQ(accountSection.find("No contest mode") != std::string::npos, !counted);
}

} // namespace
} // namespace stats
