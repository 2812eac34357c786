// StatsReference.dll as a host loads it: every export found under its plain
// name, and a short session played through it and through Stats.dll giving
// the same results, summaries, warnings and files. What the model computes is
// the differential test's concern; this one keeps the DLL that the Wine
// benchmark loads in working order.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/library/stats_library.h"
#include "tests/support/temp_dir.h"

namespace stats {
namespace {

using host::HostQso;
using host::StatsLibrary;
using testing::ReadFileBytes;
using testing::ScopedTempDir;
using testing::Visible;

// Everything a session made one DLL answer or write, in the order it came.
std::vector<std::string> PlaySession(const std::string& dllName) {
    ScopedTempDir dir;
    CreateDirectoryA("Plugins", nullptr);
    StatsLibrary dll;
    std::string error;
    if (!dll.Load(host::ProgramFolder() + "\\" + dllName, error)) {
        ADD_FAILURE() << error;
        return {};
    }
    std::vector<std::string> seen;
    const auto note = [&](const std::string& what, long long value) {
        seen.push_back(what + " " + std::to_string(value));
    };
    note("sets", dll.GetNumberOfSets());
    seen.push_back(std::string(dll.GetSetName(0)) + "|" + dll.GetSetName(1) + "|" +
                   dll.GetSetName(-1));
    note("exchanges", dll.GetExchgCount0("a", "b", "c"));
    for (const char* exchange : {"00123", "1234", "123456", "12a45", "599", ""}) {
        note(std::string("valid ") + exchange, dll.IsValidExchg0(exchange, "", "", "", 0, 0, 0));
    }
    note("refused by argument 7", dll.IsValidExchg0("00123", "", "", "", 0, 0, 1));

    note("reset", dll.Reset(0, "UA3AAA/P"));
    const char* calls[] = {"RA3ABC", "UA9XYZ", "R3AB", "DL1ABC", "RA3JAA", "", "RA3ABC"};
    const char* modes[] = {"CW", "SSB", "BPSK63", "RTTY", "CW", "BPSK62", "SSB"};
    const char* bands[] = {"80m", "160m", "40m", "80m", "20m", "160m", "80m"};
    std::vector<HostQso> added;
    for (int i = 0; i < 21; ++i) {
        HostQso q;
        q.workedCall = calls[i % 7];
        q.mode = modes[i % 7];
        q.band = bands[(i / 3) % 7];
        q.countryPrefix = q.workedCall.rfind("DL", 0) == 0 ? "DL" : (i % 2 ? "UA9" : "UA");
        q.exchRcvd = i == 9 ? "" : "00" + std::to_string(100 + i);
        q.time = OleTime(2012, 9, 12, 10, i * 3);
        note("add " + q.workedCall, dll.Add(q));
        added.push_back(q);
    }
    note("remove", dll.Remove(added[2]));
    note("remove again", dll.Remove(added[2]));
    HostQso noExchange = added[0];
    noExchange.exchSent = "";
    note("remove without exchange", dll.Remove(noExchange));
    std::string warning;
    const int repeat = dll.Check("RA3ABC", "CW", warning);
    note("check " + warning, repeat);
    int result = 0;
    seen.push_back(dll.Result(&result));
    note("score", result);
    dll.Free();
    seen.push_back(ReadFileBytes("UA3AAA_P-ubn.txt"));
    seen.push_back(ReadFileBytes("Plugins\\ULMAK.ini"));
    return seen;
}

TEST(ReferenceDll, AnswersAsStatsDllDoes) {
    const std::vector<std::string> module = PlaySession("Stats.dll");
    const std::vector<std::string> model = PlaySession("StatsReference.dll");
    ASSERT_EQ(model.size(), module.size());
    ASSERT_GT(module.size(), 30u);
    // The session reached what it is meant to: refusals with their lines,
    // band lines in the summary, the claimed score in the settings.
    const std::string& ubn = module[module.size() - 2];
    EXPECT_NE(ubn.find(" No contest mode "), std::string::npos) << Visible(ubn);
    EXPECT_NE(ubn.find("No RX number"), std::string::npos) << Visible(ubn);
    EXPECT_NE(module[module.size() - 4].find("\r\n160m\t"), std::string::npos);
    EXPECT_NE(module.back().find("Claimed="), std::string::npos);
    for (std::size_t i = 0; i < module.size(); ++i) {
        EXPECT_EQ(Visible(model[i]), Visible(module[i])) << "answer " << i;
    }
}

} // namespace
} // namespace stats
