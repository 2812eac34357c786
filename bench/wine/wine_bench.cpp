// Stats.dll beside StatsReference.dll (the plain reference model behind the
// same exports), measured under Wine in one process, as the host calls them:
// each DLL loaded in turn with LoadLibraryA, the same synthetic session
// played through both. Beside them, in the same process, the floors the
// module is held to: a plain copy of the same records into a growing vector,
// and one settings write of the "Claimed" key, which every GetResult0 makes.
//
//   stats_wine_bench.exe [--small N] [--large N] [--dir FOLDER] [--out FILE] [--quick]
//
// Prints the table of ratios with their goals and whether Stats.dll meets
// each, then the measured figures; --out writes the same Markdown to FILE.
// Exit status: 0 every goal met, 1 a goal missed, 2 wrong options or a DLL
// that cannot be loaded.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/workload/results_table.h"
#include "bench/workload/session.h"
#include "host/library/stats_library.h"

namespace stats::bench {
namespace {

using host::HostQso;
using host::StatsLibrary;

// ---- Clocks and memory.

double Now() {
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / frequency;
}

// The median time in seconds of `runs` runs of `body`; `before` runs
// untimed ahead of each.
double Median(int runs, const std::function<void()>& body,
              const std::function<void()>& before = nullptr) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (before) {
            before();
        }
        const double t0 = Now();
        body();
        times.push_back(Now() - t0);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Bytes in use in every heap of the process: what the allocations live now
// take, whatever the heaps keep back from earlier ones.
double HeapBytesInUse() {
    std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 16);
    heaps.resize(GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data()));
    double bytes = 0;
    for (HANDLE heap : heaps) {
        if (!HeapLock(heap)) {
            continue;
        }
        PROCESS_HEAP_ENTRY entry;
        entry.lpData = nullptr;
        while (HeapWalk(heap, &entry)) {
            if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) {
                bytes += entry.cbData;
            }
        }
        HeapUnlock(heap);
    }
    return bytes;
}

// ---- The floor: the same records copied into a growing vector.

struct CopiedQso {
    std::string ownCall;
    std::string workedCall;
    std::string mode;
    std::string rstSent;
    std::string rstRcvd;
    std::string exchSent;
    std::string exchRcvd;
    std::string countryPrefix;
    std::string auxText;
    std::string band;
    std::uint32_t freqHz;
    COleDateTime time;
};

// Each text arrives as the host's NUL-terminated text, as the DLLs get it.
void CopyInto(std::vector<CopiedQso>& log, const std::vector<HostQso>& session) {
    for (const HostQso& q : session) {
        log.push_back(CopiedQso{q.ownCall.c_str(), q.workedCall.c_str(), q.mode.c_str(),
                                q.rstSent.c_str(), q.rstRcvd.c_str(), q.exchSent.c_str(),
                                q.exchRcvd.c_str(), q.countryPrefix.c_str(), q.auxText.c_str(),
                                q.band.c_str(), q.freqHz, q.time});
    }
}

// ---- What is measured.

struct Repeats {
    int passes;
    int passesOfReference;
    int results;
    int resultsOfReference;
    int removals;
    int checks;
};

// Figures of one DLL, or of the floor, at the small and the large log.
struct Figures {
    double pass[2] = {0, 0};    // s, ResetStats0 and n AddData0 (the floor: the copy)
    double result[2] = {0, 0};  // s a GetResult0
    double removal[2] = {0, 0}; // s a RemoveData0 of the oldest QSO
    double check[2] = {0, 0};   // s a CheckCall0
    double passMemory = 0;      // bytes a pass of the large log leaves in use
    bool stored = true;         // every QSO of the session was stored
};

const std::size_t kCheckBatch = 100;

Figures MeasureDll(StatsLibrary& dll, bool reference, const std::vector<HostQso> sessions[2],
                   const Repeats& r) {
    Figures f;
    const auto pass = [&](const std::vector<HostQso>& session) {
        dll.Reset(0, kOwnCall);
        int stored = 0;
        for (const HostQso& q : session) {
            stored += dll.Add(q);
        }
        if (stored != static_cast<int>(session.size())) {
            f.stored = false;
        }
    };
    for (int size = 0; size < 2; ++size) {
        const std::vector<HostQso>& session = sessions[size];
        const bool large = size == 1;
        f.pass[size] =
            Median(reference && large ? r.passesOfReference : r.passes, [&] { pass(session); });
        // As when the host asks after every QSO: each summary follows a
        // change of the score (one more QSO, then one less), so each makes a
        // real write of "Claimed".
        HostQso extra = session[0];
        extra.workedCall = "RZ3ZZZ";
        bool added = false;
        int score = 0;
        f.result[size] = Median(
            reference && large ? r.resultsOfReference : r.results, [&] { dll.GetResult0(&score); },
            [&] {
                if (added) {
                    dll.Remove(extra);
                } else {
                    dll.Add(extra);
                }
                added = !added;
            });
        if (added) {
            dll.Remove(extra);
        }
        const auto calls = CheckedCalls(session, kCheckBatch);
        char spare[16];
        char warning[300];
        f.check[size] =
            Median(r.checks,
                   [&] {
                       for (const auto& [call, mode] : calls) {
                           host::CallCheck(dll.CheckCall0, call, mode, spare, warning, dll.unused);
                       }
                   }) /
            static_cast<double>(kCheckBatch);
        // The oldest QSO out, then (untimed) back in at the end: the log keeps
        // its size, and the next oldest is the next QSO of the session.
        std::size_t next = 0;
        bool removed = false;
        f.removal[size] = Median(
            r.removals, [&] { dll.Remove(session[next]); },
            [&] {
                if (removed) {
                    dll.Add(session[next]);
                    next = (next + 1) % session.size();
                }
                removed = true;
            });
        dll.Add(session[next]);
    }
    return f;
}

// The heap a pass of the large log leaves in use, with the DLL freshly
// loaded, so that nothing of an earlier pass is counted or reused.
double PassMemory(const std::string& path, const std::vector<HostQso>& session) {
    StatsLibrary dll;
    std::string error;
    if (!dll.Load(path, error)) {
        return 0;
    }
    dll.Reset(0, kOwnCall);
    const double before = HeapBytesInUse();
    for (const HostQso& q : session) {
        dll.Add(q);
    }
    return HeapBytesInUse() - before;
}

Figures MeasureFloor(const std::vector<HostQso> sessions[2], int runs) {
    Figures f;
    for (int size = 0; size < 2; ++size) {
        f.pass[size] = Median(runs, [&] {
            std::vector<CopiedQso> log;
            CopyInto(log, sessions[size]);
        });
    }
    std::vector<CopiedQso> log;
    const double before = HeapBytesInUse();
    CopyInto(log, sessions[1]);
    f.passMemory = HeapBytesInUse() - before;
    return f;
}

// One write of "Claimed" into Plugins\ULMAK.ini, as every GetResult0 makes
// after a QSO: each write changes the value.
double SettingsWrite(int runs) {
    int write = 0;
    return Median(runs, [&] {
        WritePrivateProfileStringA("Settings", "Claimed", ++write % 2 ? "123456" : "123461",
                                   "Plugins\\ULMAK.ini");
    });
}

struct Options {
    std::size_t small = 3000;
    std::size_t large = 30000;
    std::string dir;
    std::string out;
    bool quick = false;
};

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--small" && hasValue) {
            o.small = std::strtoul(argv[++i], nullptr, 10);
        } else if (arg == "--large" && hasValue) {
            o.large = std::strtoul(argv[++i], nullptr, 10);
        } else if (arg == "--dir" && hasValue) {
            o.dir = argv[++i];
        } else if (arg == "--out" && hasValue) {
            o.out = argv[++i];
        } else if (arg == "--quick") {
            o.quick = true;
        } else {
            return false;
        }
    }
    return o.small > 0 && o.large > o.small;
}

// A scratch folder of its own under the temporary folder.
std::string ScratchFolder() {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    return std::string(temp) + "stats-wine-bench-" + std::to_string(GetCurrentProcessId());
}

int Run(const Options& o) {
    const std::string folder = host::ProgramFolder();
    const std::string dir = o.dir.empty() ? ScratchFolder() : o.dir;
    CreateDirectoryA(dir.c_str(), nullptr);
    if (!SetCurrentDirectoryA(dir.c_str())) {
        std::fprintf(stderr, "cannot work in %s\n", dir.c_str());
        return 2;
    }
    CreateDirectoryA("Plugins", nullptr);

    const unsigned kSeed = 15;
    const std::vector<HostQso> sessions[2] = {Session(o.small, kSeed), Session(o.large, kSeed)};
    const Repeats r = o.quick ? Repeats{3, 1, 5, 3, 21, 3} : Repeats{7, 3, 51, 5, 201, 9};

    const Figures floor = MeasureFloor(sessions, r.passes);
    const double write = SettingsWrite(o.quick ? 21 : 301);

    Figures sides[2];
    const char* const names[2] = {"Stats.dll", "StatsReference.dll"};
    for (int side = 0; side < 2; ++side) {
        const std::string path = folder + "\\" + names[side];
        sides[side].passMemory = PassMemory(path, sessions[1]);
        StatsLibrary dll;
        std::string error;
        if (!dll.Load(path, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        const double memory = sides[side].passMemory;
        sides[side] = MeasureDll(dll, side == 1, sessions, r);
        sides[side].passMemory = memory;
        if (!sides[side].stored) {
            std::fprintf(stderr, "%s refused QSOs of the session\n", names[side]);
            return 2;
        }
    }
    const Figures& m = sides[0];
    const Figures& ref = sides[1];

    const std::string large = Grouped(o.large);
    const std::string small = Grouped(o.small);
    // Each row: Stats.dll's ratio, held to its goal, beside the reference's.
    ResultsTable table({"Stats.dll", "reference"});
    const auto row = [&](const std::string& what, double module, double reference, double goal) {
        table.AddAtMost(what, {Number(module), Number(reference)}, module, goal);
    };
    row("full pass (`ResetStats0` + " + large + " `AddData0`) / copy floor",
        m.pass[1] / floor.pass[1], ref.pass[1] / floor.pass[1], 2);
    row("`GetResult0` at " + large + " QSOs / one write of the \"Claimed\" key",
        m.result[1] / write, ref.result[1] / write, 1.5);
    row("`GetResult0`: " + large + " QSOs / " + small + " QSOs", m.result[1] / m.result[0],
        ref.result[1] / ref.result[0], 1.5);
    row("`RemoveData0` of the oldest QSO: " + large + " / " + small, m.removal[1] / m.removal[0],
        ref.removal[1] / ref.removal[0], 1.5);
    row("`CheckCall0`: " + large + " / " + small, m.check[1] / m.check[0],
        ref.check[1] / ref.check[0], 1.5);
    row("memory of a pass / copy floor", m.passMemory / floor.passMemory,
        ref.passMemory / floor.passMemory, 1.5);

    std::string text = "Stats.dll beside the reference model (StatsReference.dll) under Wine, " +
                       small + " and " + large +
                       " QSOs over 10 bands, medians of repeated runs\n\n" + table.Markdown();
    text += "\n| measured | Stats.dll | reference | floor |\n|---|---|---|---|\n";
    for (int size = 0; size < 2; ++size) {
        const std::string n = Grouped(size == 0 ? o.small : o.large);
        text += "| full pass, " + n + " QSOs | " + Seconds(m.pass[size]) + " | " +
                Seconds(ref.pass[size]) + " | " + Seconds(floor.pass[size]) + " (copy) |\n";
        text += "| `GetResult0`, " + n + " QSOs | " + Seconds(m.result[size]) + " | " +
                Seconds(ref.result[size]) + " | " + Seconds(write) + " (settings write) |\n";
        text += "| `RemoveData0`, " + n + " QSOs | " + Seconds(m.removal[size]) + " | " +
                Seconds(ref.removal[size]) + " | |\n";
        text += "| `CheckCall0`, " + n + " QSOs | " + Seconds(m.check[size]) + " | " +
                Seconds(ref.check[size]) + " | |\n";
    }
    text += "| heap in use after a pass of " + large + " QSOs | " + Megabytes(m.passMemory) +
            " | " + Megabytes(ref.passMemory) + " | " + Megabytes(floor.passMemory) + " (copy) |\n";

    std::fputs(text.c_str(), stdout);
    if (!o.out.empty() && !WriteText(o.out, text)) {
        std::fprintf(stderr, "cannot write %s\n", o.out.c_str());
        return 2;
    }
    return table.AllMet() ? 0 : 1;
}

} // namespace
} // namespace stats::bench

int main(int argc, char** argv) {
    stats::bench::Options options;
    if (!stats::bench::ParseOptions(argc, argv, options)) {
        std::fputs("usage: stats_wine_bench.exe [--small N] [--large N] [--dir FOLDER] "
                   "[--out FILE] [--quick]\n",
                   stderr);
        return 2;
    }
    return stats::bench::Run(options);
}
