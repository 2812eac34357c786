// The station details dialog, the settings file round trip and the Cabrillo
// file, through the real DLL under a display: a watcher thread plays the
// user while the test thread is blocked in ResetStats0.
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "tests/wine/stats_dll.h"

namespace stats::testing {
namespace {

constexpr int kSoapbox = 1001;
constexpr int kAddress = 1002;
constexpr int kEmail = 1004;
constexpr int kClub = 1005;
constexpr int kOperators = 1006;
constexpr int kName = 1007;
constexpr int kClaimed = 1008;
constexpr int kContest = 1009;
constexpr int kCallsign = 1010;
constexpr int kCategory = 1013;
constexpr int kFields[] = {kSoapbox, kAddress, kEmail,   kClub,     kOperators,
                           kName,    kClaimed, kContest, kCallsign, kCategory};

// Texts in Windows-1251. The list items spell the first word without the
// A that the starting category has, so the starting text matches none.
const std::string kStartingCategory =
    "\xC8\xCD\xC4\xC8\xC2\xC8\xC4\xD3\xC0\xCB\xDC\xCD\xC0\xDF "
    "\xCF\xC5\xD0\xC2\xC0\xDF \xCA\xC0\xD2\xC5\xC3\xCE\xD0\xC8\xDF";
const std::string kIndividual = "\xC8\xCD\xC4\xC8\xC2\xC8\xC4\xD3\xCB\xDC\xCD\xC0\xDF ";
const std::string kCategoryWord = " \xCA\xC0\xD2\xC5\xC3\xCE\xD0\xC8\xDF";
const std::string kSecondCategory = kIndividual + "\xC2\xD2\xCE\xD0\xC0\xDF" + kCategoryWord;
const std::string kMultiOperator = "\xCA\xCE\xCB\xCB\xC5\xCA\xD2\xC8\xC2\xCD\xC0\xDF";
const std::vector<std::string> kCategoryItems = {
    kIndividual + "\xCF\xC5\xD0\xC2\xC0\xDF" + kCategoryWord,
    kSecondCategory,
    kIndividual + "\xD2\xD0\xC5\xD2\xDC\xDF" + kCategoryWord,
    kIndividual + "\xD7\xC5\xD2\xC2\xC5\xD0\xD2\xC0\xDF" + kCategoryWord,
    kMultiOperator,
};
// "Иван Петров".
const std::string kRussianName = "\xC8\xE2\xE0\xED \xCF\xE5\xF2\xF0\xEE\xE2";

const char* const kSettingsFile = "Plugins\\ULMAK.ini";

// Polls a condition that the dialog's thread makes true; false if it never does.
bool Eventually(const std::function<bool()>& condition) {
    for (int i = 0; i < 400; ++i) {
        if (condition()) {
            return true;
        }
        Sleep(25);
    }
    return false;
}

std::string TextOf(HWND window) {
    const int length = GetWindowTextLengthA(window);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(window, text.data(), length + 1)));
    return text;
}

// What the user finds when the dialog opens.
struct DialogView {
    HWND window = nullptr;
    std::map<int, std::string> texts;
    std::vector<std::string> items;
    LRESULT selection = 0;
    bool groupBoxFound = false;
    bool groupBoxShown = false;
    int focus = 0;
};

// The user at the keyboard and mouse. Keystrokes are posted to the window
// with the focus, as the keyboard driver would, so that the dialog's own
// keyboard handling sees them and they arrive in order; they never reach
// the windows of other processes on the shared desktop. Anything that does
// not come about is noted in `problems`.
class User {
  public:
    explicit User(HWND dialog) : dialog_(dialog) {}

    HWND dialog() const { return dialog_; }
    HWND Control(int id) const { return GetDlgItem(dialog_, id); }

    // The control that has the keyboard focus, by id (the combo box's for
    // its edit part).
    int Focus() const {
        HWND window = FocusWindow();
        while (window != nullptr && GetParent(window) != dialog_) {
            window = GetParent(window);
        }
        return window != nullptr ? GetDlgCtrlID(window) : 0;
    }

    DialogView Look() const {
        DialogView view;
        view.window = dialog_;
        for (int id : kFields) {
            view.texts[id] = TextOf(Control(id));
        }
        const LRESULT count = SendDlgItemMessageA(dialog_, kCategory, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            char item[256] = "";
            SendDlgItemMessageA(dialog_, kCategory, CB_GETLBTEXT, static_cast<WPARAM>(i),
                                reinterpret_cast<LPARAM>(item));
            view.items.push_back(item);
        }
        view.selection = SendDlgItemMessageA(dialog_, kCategory, CB_GETCURSEL, 0, 0);
        EnumChildWindows(dialog_, FindGroupBox, reinterpret_cast<LPARAM>(&view));
        view.focus = Focus();
        return view;
    }

    // Puts the whole text into a control at once, as pasting would.
    void Fill(int id, const std::string& text) {
        SendMessageA(Control(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }

    // Moves to the control (which selects its text) and types over it; "\n"
    // is the Enter key.
    void Type(int id, const std::string& text) {
        SendMessageA(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Control(id)), TRUE);
        HWND target = FocusWindow();
        std::string expected;
        for (char c : text) {
            if (c != '\n') {
                PostMessageA(target, WM_CHAR, static_cast<unsigned char>(c), 1);
                expected += c;
                continue;
            }
            // The line break comes from translating the key, which queues it
            // behind everything posted so far: the typing waits for it.
            Expect([&] { return TextOf(target) == expected; }, "typed text before Enter");
            PressKey(VK_RETURN);
            expected += "\r\n";
            Expect([&] { return TextOf(target) == expected; }, "Enter as a line break");
        }
    }

    // Picks the first list item that begins with `prefix`, as the list's
    // own search does.
    void Choose(const std::string& prefix) {
        SendDlgItemMessageA(dialog_, kCategory, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>(prefix.c_str()));
    }

    void Tab() {
        const HWND before = FocusWindow();
        PressKey(VK_TAB);
        Expect([&] { return FocusWindow() != before; }, "Tab moving the focus");
    }

    void Press(int button) { PostMessageA(Control(button), BM_CLICK, 0, 0); }
    void Escape() { PressKey(VK_ESCAPE); }
    void CloseBox() { PostMessageA(dialog_, WM_CLOSE, 0, 0); }

    std::string problems;

  private:
    HWND FocusWindow() const {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(GetWindowThreadProcessId(dialog_, nullptr), &info);
        return info.hwndFocus;
    }

    // A key pressed and let go; the dialog's message loop translates it into
    // its character, as it does for the keyboard.
    void PressKey(WORD key) const {
        HWND target = FocusWindow();
        const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC)) << 16;
        PostMessageA(target, WM_KEYDOWN, key, scan | 1);
        PostMessageA(target, WM_KEYUP, key, scan | static_cast<LPARAM>(0xC0000001));
    }

    void Expect(const std::function<bool()>& condition, const char* what) {
        if (!Eventually(condition)) {
            problems += std::string("no ") + what + "; ";
        }
    }

    static BOOL CALLBACK FindGroupBox(HWND child, LPARAM param) {
        auto* view = reinterpret_cast<DialogView*>(param);
        char cls[32];
        GetClassNameA(child, cls, sizeof cls);
        if (lstrcmpiA(cls, "Button") == 0 &&
            (GetWindowLongA(child, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX &&
            TextOf(child) == "Static") {
            view->groupBoxFound = true;
            view->groupBoxShown = IsWindowVisible(child) != FALSE;
        }
        return TRUE;
    }

    HWND dialog_;
};

HWND WaitForStationDialog() {
    return WaitForOwnDialog("Velmora");
}

using UserScript = std::function<void(User&)>;

void PressOk(User& user) {
    user.Press(IDOK);
}

// ResetStats0 in report mode while `script` works the dialog; returns what
// the dialog showed when it opened.
DialogView ReportReset(StatsDll& dll, const std::string& call, const UserScript& script) {
    DialogView view;
    std::string problems;
    {
        UserThread watcher([&] {
            HWND dialog = WaitForStationDialog();
            if (dialog == nullptr) {
                return;
            }
            User user(dialog);
            // Shown is not yet settled: the dialog takes the keyboard focus
            // once its thread gets to it, later on a busy machine.
            Eventually([&] { return user.Focus() != 0; });
            view = user.Look();
            script(user);
            problems = user.problems;
        });
        EXPECT_EQ(dll.Reset(1, call), 1);
    }
    EXPECT_NE(view.window, nullptr) << "no station details dialog appeared";
    EXPECT_FALSE(IsWindow(view.window)) << "the dialog is still open";
    EXPECT_EQ(problems, "");
    return view;
}

std::string Setting(const char* key) {
    char value[10000];
    GetPrivateProfileStringA("Settings", key, "<none>", value, sizeof value,
                             ".\\Plugins\\ULMAK.ini");
    return value;
}

// The files of the current directory, folders marked with a final "/".
std::set<std::string> FolderContent() {
    std::set<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA("*", &found);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..") {
            const bool folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            names.insert(folder ? name + "/" : name);
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

// A QSO for the report files: a "DL" call or an empty one is foreign, any
// other a home-country call with a region.
HostQso Qso(const std::string& call, const std::string& band, unsigned freqHz,
            const std::string& mode, COleDateTime time) {
    HostQso q;
    q.workedCall = call;
    q.band = band;
    q.freqHz = freqHz;
    q.mode = mode;
    q.time = time;
    if (call.rfind("DL", 0) == 0 || call.empty()) {
        q.countryPrefix = "DL";
    }
    return q;
}

HostQso SecondQso() {
    return Qso("RA3ABD", "80m", 3551000, "CW", OleTime(2012, 9, 12, 10, 7));
}

std::string SummaryOf(const std::string& bandLines, const std::string& total, int score) {
    return "\tVelmora\r\n\tQSOs\tPoints\tCW\tSSB\r\n" + bandLines + "Total\t " + total +
           "\r\nScore\t " + std::to_string(score) + "\r\n";
}

const std::string kOneQsoSummary = SummaryOf("80m\t 1\t 9\t 1\t 0\r\n", "1\t 9\t 1\t 0", 9);
const std::string kTwoQsoSummary = SummaryOf("80m\t 2\t 15\t 2\t 0\r\n", "2\t 15\t 2\t 0", 15);

class ReportTest : public DllTest {
  protected:
    void SetUp() override { CreateDirectoryA("Plugins", nullptr); }

    // GetResult0 in report mode: the summary, and -1 for the score.
    void ExpectReport(const std::string& summary) {
        int result = 0;
        EXPECT_EQ(Visible(dll.Result(&result)), Visible(summary));
        EXPECT_EQ(result, -1);
    }

    void ExpectFile(const std::string& name, const std::string& expected) {
        const std::string actual = ReadFileBytes(name);
        EXPECT_EQ(Visible(actual), Visible(Expected(expected, actual))) << name;
    }
};

using StationDialogTest = ReportTest;
using CabrilloReportTest = ReportTest;

TEST_F(StationDialogTest, OpensWithTheStartingDetailsAndTabsBetweenTwoControls) {
    int focusAfterTab = 0;
    int focusAfterTwoTabs = 0;
    std::string soapboxAfterTabs;
    const DialogView view = ReportReset(dll, "UA3AAA", [&](User& user) {
        user.Tab();
        focusAfterTab = user.Focus();
        user.Tab();
        focusAfterTwoTabs = user.Focus();
        soapboxAfterTabs = TextOf(user.Control(kSoapbox));
        user.Press(IDCANCEL);
    });
    const std::map<int, std::string> expected = {
        {kSoapbox, ""},         {kAddress, ""},
        {kEmail, ""},           {kClub, ""},
        {kOperators, "UA3AAA"}, {kName, ""},
        {kClaimed, ""},         {kContest, "VELMORA"},
        {kCallsign, "UA3AAA"},  {kCategory, kStartingCategory},
    };
    EXPECT_EQ(view.texts, expected);
    EXPECT_EQ(view.items, kCategoryItems);
    EXPECT_EQ(view.selection, CB_ERR);
    EXPECT_TRUE(view.groupBoxFound);
    EXPECT_FALSE(view.groupBoxShown);
    EXPECT_EQ(view.focus, kSoapbox);
    EXPECT_EQ(focusAfterTab, kCategory);
    EXPECT_EQ(focusAfterTwoTabs, kSoapbox);
    EXPECT_EQ(soapboxAfterTabs, "");
    // Cancelled before any summary: no settings file comes into being.
    EXPECT_EQ(ReadFileBytes(kSettingsFile), "<missing>");
}

// Everything the user types in one round trip: the settings file holds it,
// the Cabrillo file shows it, and the next round trip shows it again.
const UserScript kFullDetails = [](User& user) {
    user.Fill(kCallsign, "R3A");
    user.Fill(kClaimed, "12345");
    user.Type(kName, kRussianName);
    user.Type(kAddress, "ul. Lenina 1\nMoskva");
    user.Fill(kOperators, "UA3AAA R3AA");
    user.Fill(kClub, "Ural DX Club");
    user.Fill(kEmail, "ua3aaa@example.ru");
    user.Fill(kContest, "VELMORA-2012");
    user.Choose(kIndividual + "\xC2\xD2"); // "... ВТ"
    user.Type(kSoapbox, "Thanks for the contest!\nCU next year");
    user.Press(IDOK);
};

TEST_F(StationDialogTest, ConfirmedDetailsGoToTheSettingsFileAndComeBack) {
    ReportReset(dll, "UA3AAA", kFullDetails);
    const std::string settings = ReadFileBytes(kSettingsFile);
    EXPECT_EQ(Visible(settings), Visible(Expected("full-details.ini", settings)));
    EXPECT_EQ(Setting("Address"), "ul. Lenina 1<CR><LF>Moskva");
    EXPECT_EQ(Setting("SoapBox"), "Thanks for the contest!<CR><LF>CU next year");
    EXPECT_EQ(Setting("Category"), kSecondCategory);
    EXPECT_EQ(Setting("Name"), kRussianName);
    EXPECT_EQ(Setting("Claimed"), "<none>"); // the edited claimed score is not kept

    EXPECT_EQ(dll.Add(HostQso()), 1);
    EXPECT_EQ(dll.Add(SecondQso()), 1);
    ExpectReport(kTwoQsoSummary);
    // Named after the host's callsign; the confirmed one is in the file.
    ExpectFile("UA3AAA.cbr", "full-details.cbr");
    EXPECT_EQ(ReadFileBytes("R3A.cbr"), "<missing>");
    EXPECT_EQ(Visible(ReadFileBytes(kSettingsFile)),
              Visible(ReadExpected("full-details.ini") + "Claimed=15\r\n"));

    // The next round trip shows the stored details; callsign, contest and
    // category start afresh.
    const DialogView again = ReportReset(dll, "UA3AAA", PressOk);
    const std::map<int, std::string> expected = {
        {kSoapbox, "Thanks for the contest!\r\nCU next year"},
        {kAddress, "ul. Lenina 1\r\nMoskva"},
        {kEmail, "ua3aaa@example.ru"},
        {kClub, "Ural DX Club"},
        {kOperators, "UA3AAA R3AA"},
        {kName, kRussianName},
        {kClaimed, "15"},
        {kContest, "VELMORA"},
        {kCallsign, "UA3AAA"},
        {kCategory, kStartingCategory},
    };
    EXPECT_EQ(again.texts, expected);
    EXPECT_EQ(again.selection, CB_ERR);
    EXPECT_EQ(Setting("Category"), kStartingCategory);
    EXPECT_EQ(Setting("Contest"), "VELMORA");
    EXPECT_EQ(Setting("Claimed"), "15");
}

TEST_F(StationDialogTest, CategoryChosenOrTyped) {
    const std::string tooLong(80, 'W');
    struct Case {
        const char* label;
        UserScript pick;
        std::string want;
    };
    const Case cases[] = {
        {"chosen by a prefix", [](User& u) { u.Choose("\xCA\xCE\xCB\xCB"); }, kMultiOperator},
        {"chosen by its full text", [](User& u) { u.Choose(kSecondCategory); }, kSecondCategory},
        {"typed, not in the list", [](User& u) { u.Type(kCategory, "SINGLE-OP"); }, "SINGLE-OP"},
        {"typed over what was chosen",
         [](User& u) {
             u.Choose(kSecondCategory);
             u.Type(kCategory, "MULTI-OP");
         },
         "MULTI-OP"},
        {"left as it opened", [](User&) {}, kStartingCategory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ReportReset(dll, "UA3AAA", [&](User& user) {
            c.pick(user);
            user.Press(IDOK);
        });
        EXPECT_EQ(Setting("Category"), c.want);
    }

    // The edit part takes no more than it can show.
    ReportReset(dll, "UA3AAA", [&](User& user) {
        user.Type(kCategory, tooLong);
        user.Press(IDOK);
    });
    const std::string typed = Setting("Category");
    EXPECT_FALSE(typed.empty());
    EXPECT_LT(typed.size(), tooLong.size());
    EXPECT_EQ(typed, tooLong.substr(0, typed.size()));
}

TEST_F(StationDialogTest, ClaimedScoreEditedInTheDialogIsNotKept) {
    WriteFileBytes(kSettingsFile, "[Settings]\r\nClaimed=38\r\n");
    const DialogView first = ReportReset(dll, "UA3AAA", [](User& user) {
        user.Fill(kClaimed, "99999");
        user.Press(IDOK);
    });
    EXPECT_EQ(first.texts.at(kClaimed), "38");
    EXPECT_EQ(Setting("Claimed"), "38");
    EXPECT_EQ(dll.Add(HostQso()), 1);
    ExpectReport(kOneQsoSummary);
    EXPECT_NE(ReadFileBytes("UA3AAA.cbr").find("\r\nCLAIMED-SCORE: 9\r\n"), std::string::npos);
    const DialogView second = ReportReset(dll, "UA3AAA", PressOk);
    EXPECT_EQ(second.texts.at(kClaimed), "9");
}

// A cancelled round trip after a confirmed one: the settings file stays as
// it was, and the report shows the stored details in header form.
TEST_F(StationDialogTest, CancelCloseBoxAndEscapeKeepTheStoredDetails) {
    ReportReset(dll, "UA3AAA", kFullDetails);
    EXPECT_EQ(dll.Add(HostQso()), 1);
    EXPECT_EQ(dll.Add(SecondQso()), 1);
    ExpectReport(kTwoQsoSummary);
    struct Case {
        const char* label;
        void (*close)(User&);
    };
    const Case cases[] = {
        {"CANCEL", [](User& u) { u.Press(IDCANCEL); }},
        {"close box", [](User& u) { u.CloseBox(); }},
        {"Escape in the address box", [](User& u) { u.Escape(); }},
        {"Escape in the category box",
         [](User& u) {
             u.Tab();
             u.Escape();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string settings = ReadFileBytes(kSettingsFile);
        ReportReset(dll, "UA3AAA/P", [&](User& user) {
            user.Fill(kCallsign, "R3X");
            user.Fill(kName, "Somebody Else");
            user.Type(kAddress, "Nowhere\n1");
            user.Choose(kMultiOperator);
            c.close(user);
        });
        EXPECT_EQ(Visible(ReadFileBytes(kSettingsFile)), Visible(settings));
        EXPECT_EQ(dll.Add(HostQso()), 1);
        ExpectReport(kOneQsoSummary);
        ExpectFile("UA3AAA_P.cbr", "after-cancel.cbr");
    }
}

// One report per case, the dialog confirmed as it opened, no settings file.
TEST_F(CabrilloReportTest, FileNamesTemplatesAndQsoColumns) {
    COleDateTime invalid = OleTime(2012, 9, 12, 10, 30);
    invalid.m_status = COleDateTime::invalid;
    COleDateTime nearlyAMinuteLater = OleTime(2012, 9, 12, 10, 5, 59);
    nearlyAMinuteLater.m_dt += 0.7 / 86400; // 10:05:59.7 shows as 10:06
    HostQso bigExchange = Qso("DL4ABC", "80m", 3560000, "CW", nearlyAMinuteLater);
    bigExchange.exchSent = "1234567";
    bigExchange.rstSent = "5";
    HostQso shortReport = Qso("RA3ABD", "20m", 14205000, "SSB", OleTime(2012, 9, 12, 11, 0));
    shortReport.rstSent = "59";
    shortReport.rstRcvd = "57";
    const std::vector<HostQso> columns = {
        Qso("RA3ABC", "160m", 1830000, "CW", OleTime(2012, 2, 18, 9, 5)),
        shortReport,
        Qso("DL1ABC", "2m", 144300000, "BPSK63", OleTime(2012, 9, 12, 12, 0)),
        Qso("DL2ABC", "40m", 7035000, "BPSK62", OleTime(2012, 9, 12, 23, 59)),
        Qso("", "40m", 7010000, "CW", OleTime(2012, 9, 13, 0, 0)),
        Qso("DL1ABCDEFGHIJKL", "40m", 7020000, "CW", OleTime(2012, 9, 13, 0, 1)),
        Qso("DL3ABC", "80m", 3550000, "CW", invalid),
        bigExchange,
    };
    const std::string columnsSummary = SummaryOf("160m\t 1\t 10\t 1\t 0\r\n"
                                                 "80m\t 2\t 12\t 2\t 0\r\n"
                                                 "40m\t 2\t 12\t 1\t 0\r\n"
                                                 "20m\t 1\t 9\t 0\t 1\r\n"
                                                 "2m\t 1\t 6\t 0\t 0\r\n",
                                                 "8\t 49\t 4\t 1", 49);
    const std::string emptySummary = SummaryOf("", "0\t 0\t 0\t 0", 0);
    struct Case {
        const char* label;
        std::string call;
        const char* templ; // cabrillo.ini, or none
        std::vector<HostQso> qsos;
        std::string summary;
        std::string file;
        std::string ubnFile;
        std::string expected;
    };
    const Case cases[] = {
        {"empty log, no template",
         "UA3AAA",
         nullptr,
         {},
         emptySummary,
         "UA3AAA.cbr",
         "UA3AAA-ubn.txt",
         "empty-log.cbr"},
        {"template whose last line has no line end",
         "UA3AAA",
         "LOCATION: MOS\r\nARRL-SECTION: DX",
         {HostQso()},
         kOneQsoSummary,
         "UA3AAA.cbr",
         "UA3AAA-ubn.txt",
         "template-no-line-end.cbr"},
        {"portable callsign",
         "UA3ABC/P",
         "",
         {HostQso()},
         kOneQsoSummary,
         "UA3ABC_P.cbr",
         "UA3ABC_P-ubn.txt",
         "portable-call.cbr"},
        {"empty callsign",
         "",
         "",
         {HostQso()},
         kOneQsoSummary,
         "ULMAK.cbr",
         "-ubn.txt",
         "empty-call.cbr"},
        {"every column", "UA3AAA", "", columns, columnsSummary, "UA3AAA.cbr", "UA3AAA-ubn.txt",
         "columns.cbr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScopedTempDir caseDir;
        CreateDirectoryA("Plugins", nullptr);
        if (c.templ != nullptr) {
            WriteFileBytes("cabrillo.ini", c.templ);
        }
        dll.Reload();
        ReportReset(dll, c.call, PressOk);
        for (const HostQso& qso : c.qsos) {
            EXPECT_EQ(dll.Add(qso), 1) << qso.workedCall;
        }
        ExpectReport(c.summary);
        ExpectFile(c.file, c.expected);
        // The template is only read; a missing one is left behind empty.
        EXPECT_EQ(ReadFileBytes("cabrillo.ini"), c.templ != nullptr ? c.templ : "");
        const std::set<std::string> expected = {"Plugins/", "cabrillo.ini", c.file, c.ubnFile};
        EXPECT_EQ(FolderContent(), expected);
    }
}

TEST_F(CabrilloReportTest, EachReportHoldsEveryStoredQsoOnce) {
    ReportReset(dll, "UA3AAA", PressOk);
    EXPECT_EQ(dll.Add(HostQso()), 1);
    ExpectReport(kOneQsoSummary);
    ExpectFile("UA3AAA.cbr", "one-qso.cbr");
    EXPECT_EQ(dll.Add(SecondQso()), 1);
    ExpectReport(kTwoQsoSummary);
    ExpectFile("UA3AAA.cbr", "two-qsos.cbr");
    ExpectReport(kTwoQsoSummary);
    ExpectFile("UA3AAA.cbr", "two-qsos.cbr");
    // A new pass starts from an empty log.
    ReportReset(dll, "UA3AAA", PressOk);
    EXPECT_EQ(dll.Add(HostQso()), 1);
    ExpectReport(kOneQsoSummary);
    ExpectFile("UA3AAA.cbr", "one-qso.cbr");
}

TEST_F(CabrilloReportTest, UnwritableFileLeavesTheOldOneAndNoTemporaryFile) {
    struct Case {
        const char* label;
        bool earlierReport;
        std::function<HANDLE()> block;
        const char* expected; // the file afterwards, or a folder when none
    };
    const Case cases[] = {
        {"a folder of the file's name", false,
         [] {
             CreateDirectoryA("UA3AAA.cbr", nullptr);
             return INVALID_HANDLE_VALUE;
         },
         nullptr},
        {"held open for reading without sharing", true,
         [] {
             return CreateFileA("UA3AAA.cbr", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
         },
         "one-qso.cbr"},
        {"held open for writing without sharing", true,
         [] {
             return CreateFileA("UA3AAA.cbr", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr);
         },
         "one-qso.cbr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScopedTempDir caseDir;
        CreateDirectoryA("Plugins", nullptr);
        WriteFileBytes("cabrillo.ini", "");
        dll.Reload();
        ReportReset(dll, "UA3AAA", PressOk);
        EXPECT_EQ(dll.Add(HostQso()), 1);
        if (c.earlierReport) {
            ExpectReport(kOneQsoSummary);
        }
        const std::set<std::string> before = FolderContent();
        const HANDLE held = c.block();
        EXPECT_EQ(dll.Add(SecondQso()), 1);
        ExpectReport(kTwoQsoSummary);
        if (held != INVALID_HANDLE_VALUE) {
            CloseHandle(held);
        }
        std::set<std::string> after = before;
        after.insert(c.expected != nullptr ? "UA3AAA.cbr" : "UA3AAA.cbr/");
        EXPECT_EQ(FolderContent(), after);
        if (c.expected != nullptr) {
            ExpectFile("UA3AAA.cbr", c.expected);
            // Free again: the next report replaces it.
            ExpectReport(kTwoQsoSummary);
            ExpectFile("UA3AAA.cbr", "two-qsos.cbr");
        }
    }
}

// Not a check: tools/dialog-screenshot.sh runs this to take the README's
// picture. The dialog opens with sample details from the settings file; its
// place on the screen goes to dialog.txt in the folder STATS_SCREENSHOT_DIR
// names, as an ImageMagick geometry, and it stays open until the file
// "taken" appears there.
using DialogScreenshot = ReportTest;

TEST_F(DialogScreenshot, DISABLED_SampleDetails) {
    const char* folder = std::getenv("STATS_SCREENSHOT_DIR");
    ASSERT_NE(folder, nullptr);
    WriteFileBytes(kSettingsFile, "[Settings]\r\n"
                                  "Operators=UA3AAA R3AA\r\n"
                                  "Name=" +
                                      kRussianName +
                                      "\r\n"
                                      "Address=ul. Lenina 1<CR><LF>Moskva 101000\r\n"
                                      "Email=ua3aaa@example.ru\r\n"
                                      "Club=Ural DX Club\r\n"
                                      "SoapBox=Thanks for the contest!<CR><LF>CU next year\r\n"
                                      "Claimed=412\r\n");
    const std::string place = std::string(folder) + "\\dialog.txt";
    const std::string taken = std::string(folder) + "\\taken";
    bool shot = false;
    ReportReset(dll, "UA3AAA", [&](User& user) {
        RECT r;
        GetWindowRect(user.dialog(), &r);
        char geometry[64];
        std::snprintf(geometry, sizeof geometry, "%ldx%ld+%ld+%ld\n", r.right - r.left,
                      r.bottom - r.top, r.left, r.top);
        WriteFileBytes(place + ".part", geometry);
        MoveFileA((place + ".part").c_str(), place.c_str());
        for (int i = 0; i < 1200 && !shot; ++i) {
            shot = FileExists(taken);
            Sleep(50);
        }
        user.Press(IDCANCEL);
    });
    EXPECT_TRUE(shot);
}

} // namespace
} // namespace stats::testing
