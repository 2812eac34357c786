// The export table and the small exports, through the real DLL.
#include <cstring>
#include <fstream>
#include <regex>
#include <vector>

#include "tests/wine/stats_dll.h"

namespace stats::testing {
namespace {

using ExportsTest = DllTest;

// Each line of the module definition file of the form "quoted name" = word is an alias pair; both
// names must resolve, and to the same address.
TEST_F(ExportsTest, EveryNameOfTheListResolvesEachPairToOneAddress) {
    std::ifstream def(STATS_DEF_FILE);
    ASSERT_TRUE(def.good()) << STATS_DEF_FILE;
    // Only whole lines match: m[1] is the text inside the quotes and m[2] the word after " = ".
    // Spaces are allowed at the ends of the line, but there must be exactly one on each side of
    // "=".
    const std::regex alias(R"re(^\s*"([^"]+)" = (\w+)\s*$)re");
    int pairs = 0;
    for (std::string line; std::getline(def, line);) {
        std::smatch m;
        if (std::regex_match(line, m, alias)) {
            FARPROC decorated = dll.Find(m[1].str().c_str());
            FARPROC plain = dll.Find(m[2].str().c_str());
            EXPECT_NE(plain, nullptr) << m[2];
            // Since plain was checked as not null just above, a quoted name that fails to resolve
            // also fails here.
            EXPECT_EQ(decorated, plain) << m[1];
            ++pairs;
        }
    }
    // The count pins the list at ten pairs, so a line that is dropped or added is caught even when
    // every remaining pair resolves.
    EXPECT_EQ(pairs, 10);
    EXPECT_EQ(dll.Find("NoSuchExport"), nullptr);
}

TEST_F(ExportsTest, SmallExportsNeedNoPass) {
    // There is only set 0. Indexes past it on either side give an empty text, not a null pointer.
    EXPECT_EQ(dll.GetNumberOfSets(), 1);
    EXPECT_STREQ(dll.GetSetName(0), "Velmora");
    EXPECT_STREQ(dll.GetSetName(1), "");
    EXPECT_STREQ(dll.GetSetName(-1), "");
    EXPECT_EQ(dll.GetExchgCount0("a", "b", "c"), 1);
    struct Case {
        const char* exchange;
        int last;
        int want;
    };
    // Exactly five digits pass, all zeros included. Four or six digits, a letter or an empty text
    // fail, and with last set to 1 even "00123" gives 0.
    const Case cases[] = {{"00123", 0, 1}, {"00000", 0, 1}, {"1234", 0, 0}, {"123456", 0, 0},
                          {"12a45", 0, 0}, {"599", 0, 0},   {"", 0, 0},     {"00123", 1, 0}};
    for (const Case& c : cases) {
        // The other arguments are fixed, so only the exchange and last decide the result.
        EXPECT_EQ(dll.IsValidExchg0(c.exchange, "", "", "", 1, 2, c.last), c.want)
            << c.exchange << " " << c.last;
    }
}

TEST_F(ExportsTest, CheckerStartsOncePerLoad) {
    CreateDirectoryA("Plugins", nullptr);
    const std::string checker = ProgramFolder() + "\\fake_checker.exe";
    ASSERT_TRUE(CopyFileA(checker.c_str(), "Plugins\\Ext_kestrun.exe", FALSE)) << checker;
    EXPECT_EQ(dll.Reset(0, "UA3AAA"), 1);
    EXPECT_EQ(dll.Reset(0, "UA3AAA"), 1);
    // Two resets but one line: the second Reset started nothing new.
    ASSERT_TRUE(WaitForFile("checker-starts.txt", "started\n"));
    {
        // This is a second reference in the same process, so its Reset must not add a line either.
        StatsDll reloaded; // a second reference: no new load, no new start
        EXPECT_EQ(reloaded.Reset(0, "UA3AAA"), 1);
    }
    // The absence of a second start cannot be polled for, so a late one gets time to write its
    // line before the final check.
    Sleep(2000);
    EXPECT_EQ(ReadFileBytes("checker-starts.txt"), "started\n");
}

TEST_F(ExportsTest, CheckerStartsAgainAfterAReload) {
    CreateDirectoryA("Plugins", nullptr);
    const std::string checker = ProgramFolder() + "\\fake_checker.exe";
    ASSERT_TRUE(CopyFileA(checker.c_str(), "Plugins\\Ext_kestrun.exe", FALSE));
    // The file is still missing at this point, so loading the DLL alone starts nothing; the first
    // Reset does.
    EXPECT_EQ(ReadFileBytes("checker-starts.txt"), "<missing>"); // loading starts nothing
    dll.Reset(0, "UA3AAA");
    ASSERT_TRUE(WaitForFile("checker-starts.txt", "started\n"));
    // After the reload, the next Reset starts the checker again, giving a second line.
    dll.Reload();
    dll.Reset(0, "UA3AAA");
    EXPECT_TRUE(WaitForFile("checker-starts.txt", "started\nstarted\n"));
}

TEST_F(ExportsTest, ResetWithoutCheckerOrReportModeReturnsOneAndEmptiesTheLog) {
    EXPECT_EQ(dll.Reset(0, "UA3AAA"), 1);
    EXPECT_EQ(dll.Add(HostQso()), 1);
    int result = 0;
    // One QSO gives 1 QSO, 9 points and 1 CW contact on 80m.
    EXPECT_NE(dll.Result(&result).find("80m\t 1\t 9\t 1\t 0\r\n"), std::string::npos);
    // The second Reset leaves no band lines, and every total is 0.
    EXPECT_EQ(dll.Reset(0, "UA3AAA"), 1);
    EXPECT_EQ(dll.Result(&result),
              "\tVelmora\r\n\tQSOs\tPoints\tCW\tSSB\r\nTotal\t 0\t 0\t 0\t 0\r\n"
              "Score\t 0\r\n");
}

TEST_F(ExportsTest, NullPointersAreEmptyTexts) {
    // With every text null the reset still succeeds, and the UBN file is named from an empty
    // callsign as "-ubn.txt".
    EXPECT_EQ(dll.ResetStats0(nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0,
                              0, 0, 0, nullptr, nullptr, nullptr),
              1);
    EXPECT_EQ(ReadFileBytes("-ubn.txt"), "Kestrun TEST UBN file \r\n\r\n");
    const char* e = "";
    EXPECT_EQ(dll.AddData0(e, "DL1ABC", nullptr, nullptr, nullptr, nullptr, 0, 0, "CW", e, e, "1",
                           "2", e, e, e, e, e, e, e, e, e, nullptr, 0, 0, 0, 0, 0, e, nullptr, e,
                           nullptr, e),
              1);
    // Unlike the call above, with every pointer null the QSO is refused and the result is 0.
    EXPECT_EQ(dll.AddData0(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, nullptr,
                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0,
                           nullptr, nullptr, nullptr, nullptr, nullptr),
              0);
    EXPECT_EQ(dll.CheckCall0(nullptr, 0, 0, nullptr, e, e, e, e, e, e, e, e, e, e, 0, 0, 0, 0, 0, e,
                             e, e, e, e, e, e, nullptr, nullptr),
              2);
    // Even with no score pointer, a result text is still returned.
    EXPECT_NE(dll.GetResult0(nullptr), nullptr);
}

// What a message box of this process shows.
struct FoundBox {
    HWND window = nullptr;
    std::string caption;
    std::string text;
    int buttons = 0;
    bool icon = false;
};

// Counts buttons, notes a visible icon that is actually set, and keeps the last non-empty static
// text as the message.
BOOL CALLBACK InspectChild(HWND child, LPARAM param) {
    auto* box = reinterpret_cast<FoundBox*>(param);
    char cls[64];
    GetClassNameA(child, cls, sizeof cls);
    const LONG style = GetWindowLongA(child, GWL_STYLE);
    if (lstrcmpiA(cls, "Button") == 0) {
        ++box->buttons;
    } else if (lstrcmpiA(cls, "Static") == 0) {
        if ((style & SS_TYPEMASK) == SS_ICON) {
            // The box's template always holds an icon control; it shows only with an icon.
            box->icon = box->icon ||
                        (IsWindowVisible(child) && SendMessageA(child, STM_GETICON, 0, 0) != 0);
        } else {
            char text[256];
            GetWindowTextA(child, text, sizeof text);
            if (text[0] != '\0') {
                box->text = text;
            }
        }
    }
    return TRUE;
}

FoundBox WaitForMessageBox() {
    FoundBox box;
    box.window = WaitForOwnDialog(nullptr);
    if (box.window != nullptr) {
        char caption[256];
        GetWindowTextA(box.window, caption, sizeof caption);
        box.caption = caption;
        EnumChildWindows(box.window, InspectChild, reinterpret_cast<LPARAM>(&box));
    }
    return box;
}

TEST(SetupBox, SaysThereIsNothingToSetUpAndWaitsForOk) {
    ScopedTempDir dir;
    StatsDll dll;
    FoundBox box;
    {
        UserThread user([&] {
            box = WaitForMessageBox();
            if (box.window != nullptr) {
                // Posting the click hands it to the box's own message loop, while the test thread
                // stays blocked in SetupSet0.
                PostMessageA(box.window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            }
        });
        dll.SetupSet0(); // returns only once the box is closed
    }
    ASSERT_NE(box.window, nullptr) << "no message box appeared";
    EXPECT_EQ(box.text, "No additional setup for this contest");
    // The text is not reused as the caption, and the caption is not empty.
    EXPECT_NE(box.caption, box.text);
    EXPECT_FALSE(box.caption.empty()); // the platform's default title
    EXPECT_EQ(box.buttons, 1);
    EXPECT_FALSE(box.icon);
    // Once OK is pressed the box is destroyed, so its handle is no longer a window.
    EXPECT_FALSE(IsWindow(box.window));
}

} // namespace
} // namespace stats::testing
