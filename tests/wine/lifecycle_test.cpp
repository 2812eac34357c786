// The module's life in a real host: loaded, used and freed again, from the
// main thread or a worker, with nothing of it left behind after FreeLibrary.
#include "tests/wine/stats_dll.h"

namespace stats::testing {
namespace {

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CreateDirectoryA("Plugins", nullptr);
        const std::string checker = ProgramFolder() + "\\fake_checker.exe";
        ASSERT_TRUE(CopyFileA(checker.c_str(), "Plugins\\Ext_kestrun.exe", FALSE)) << checker;
    }

    ScopedTempDir dir;
};

bool ModuleLoaded() {
    return GetModuleHandleA("Stats.dll") != nullptr;
}

// One pass with a stored QSO and a refused one, asked for its summary.
void PlayPass(StatsDll& dll) {
    EXPECT_EQ(dll.Reset(0, "UA3AAA"), 1);
    EXPECT_EQ(dll.Add(HostQso()), 1);
    HostQso rtty;
    rtty.mode = "RTTY";
    EXPECT_EQ(dll.Add(rtty), 0);
    int result = 0;
    dll.Result(&result);
    EXPECT_EQ(result, 9);
}

TEST_F(LifecycleTest, EachLoadStartsFromFreshGlobalsAndFreeLibraryUnloads) {
    std::string starts;
    for (int cycle = 1; cycle <= 3; ++cycle) {
        ASSERT_FALSE(ModuleLoaded()) << "cycle " << cycle;
        {
            StatsDll dll;
            int result = 7;
            EXPECT_EQ(dll.Result(&result), "\tVelmora\r\n\tQSOs\tPoints\tCW\tSSB\r\n"
                                           "Total\t 0\t 0\t 0\t 0\r\nScore\t 0\r\n")
                << "cycle " << cycle;
            EXPECT_EQ(result, 0) << "cycle " << cycle;
            PlayPass(dll);
            starts += "started\n";
            EXPECT_TRUE(WaitForFile("checker-starts.txt", starts)) << "cycle " << cycle;
        }
        EXPECT_FALSE(ModuleLoaded()) << "cycle " << cycle;
        // The open rejected-QSO file was closed whole at unload.
        const std::string ubn = ReadFileBytes("UA3AAA-ubn.txt");
        EXPECT_EQ(ubn.rfind("Kestrun TEST UBN file UA3AAA\r\n", 0), 0u) << Visible(ubn);
        EXPECT_NE(ubn.find("  RTTY  2012-09-12 1005  UA3AAA  599  00101  RA3ABC  599  00202 "
                           "No contest mode \r\n"),
                  std::string::npos)
            << Visible(ubn);
    }
    Sleep(1000);
    EXPECT_EQ(ReadFileBytes("checker-starts.txt"), starts); // once per load, no more
}

DWORD WINAPI LoadPlayAndFree(LPVOID) {
    StatsDll dll;
    PlayPass(dll);
    return 0;
}

TEST_F(LifecycleTest, AWorkerThreadLoadsPlaysFreesAndEnds) {
    for (int round = 0; round < 2; ++round) {
        HANDLE worker = CreateThread(nullptr, 0, &LoadPlayAndFree, nullptr, 0, nullptr);
        ASSERT_NE(worker, nullptr);
        EXPECT_EQ(WaitForSingleObject(worker, 10000), WAIT_OBJECT_0) << "the worker never ended";
        CloseHandle(worker);
        EXPECT_FALSE(ModuleLoaded());
    }
    // The host's own thread goes on using a fresh load.
    StatsDll dll;
    PlayPass(dll);
}

} // namespace
} // namespace stats::testing
