// The module's costs beside those of the plain reference model, in one run.
//
//   stats_bench [benchmark flags] [--results-dir=DIR]
//
// After the benchmarks it prints a table of the ratios and the memory per
// stored QSO, and with --results-dir writes it as results.json and
// results.md into DIR.
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/workload/results_table.h"
#include "bench/workload/session.h"
#include "dll/module_target.h"
#include "tests/reference/reference_target.h"
#include "tests/support/fake_platform.h"
#include "tests/support/host_qso_report.h"
#include "tests/support/temp_dir.h"

namespace stats {
namespace {

using host::HostQso;

// ---- The session of every benchmark, made once a size; the reports point
// into its QSOs.

struct Input {
    // The session of n QSOs from bench::Session; `reports` is built from it once and must not be
    // rebuilt while this vector could reallocate.
    std::vector<HostQso> qsos;
    std::vector<QsoReport> reports;
    // A hundred QSOs of their own, the same for every size, which BM_RemoveLast adds and removes
    // again on top of the loaded log.
    std::vector<HostQso> tailQsos;
    std::vector<QsoReport> tail;
};

// One report per QSO, in session order.
std::vector<QsoReport> Reports(const std::vector<HostQso>& qsos) {
    std::vector<QsoReport> reports;
    for (const HostQso& q : qsos) {
        reports.push_back(testing::ReportOf(q));
    }
    return reports;
}

// Builds the input of a size on its first request and keeps it for the rest of the run, so every
// benchmark and MeasureMemory at that size plays the same QSOs.
const Input& InputOf(std::size_t n) {
    static std::map<std::size_t, std::unique_ptr<Input>> inputs;
    auto& input = inputs[n];
    if (!input) {
        input = std::make_unique<Input>();
        input->qsos = bench::Session(n, 11);
        input->reports = Reports(input->qsos);
        input->tailQsos = bench::UniqueTail(100);
        input->tail = Reports(input->tailQsos);
    }
    return *input;
}

// ---- The two sides behind the exports' one face, each over fakes of its own.

enum Side { kModule = 0, kReference = 1 };

// Owns one export target, the module's or the reference's, over its own fakes; the typed pointer
// of the chosen side is kept beside the owning pointer for Size and Module, and the other stays
// null, so Module is only called on module-side subjects.
class Subject {
  public:
    explicit Subject(Side side) {
        if (side == kModule) {
            module_ = new dll::ModuleTarget(fakes.Get());
            target_.reset(module_);
        } else {
            reference_ = new reference::ReferenceTarget(fakes.Get());
            target_.reset(reference_);
        }
    }
    dll::ExportTarget& operator*() { return *target_; }
    dll::ExportTarget* operator->() { return target_.get(); }
    std::size_t Size() const {
        // The number of QSOs the side holds now, which Loaded compares with the size it wants.
        return module_ != nullptr ? module_->Module().Log().size() : reference_->Model().size();
    }
    StatsModule& Module() { return module_->Module(); }

    // Members are destroyed in reverse order, so the target also goes before the fakes it refers
    // to.
    testing::FakePlatform fakes; // before the target that uses them

  private:
    dll::ModuleTarget* module_ = nullptr;
    reference::ReferenceTarget* reference_ = nullptr;
    std::unique_ptr<dll::ExportTarget> target_;
};

// Each call starts again from an empty log, so a timed loop of these is a loop of whole passes,
// not a log that keeps growing.
void FullPass(Subject& s, const Input& input) {
    s->ResetStats(0, bench::kOwnCall);
    for (const QsoReport& q : input.reports) {
        s->AddData(q);
    }
}

// One subject per side and size, holding a full pass of that size.
Subject& Loaded(Side side, std::size_t n) {
    // Keyed by side and size, so each pair keeps one subject for the whole run; a full pass is
    // replayed only when the stored count differs from n, and benchmarks that add QSOs remove them
    // again to spare this.
    static std::map<std::pair<int, std::size_t>, std::unique_ptr<Subject>> subjects;
    auto& s = subjects[{side, n}];
    if (!s) {
        s = std::make_unique<Subject>(side);
    }
    if (s->Size() != n) {
        FullPass(*s, InputOf(n));
    }
    return *s;
}

// ---- Benchmarks.

void BM_FullPass(benchmark::State& state, Side side) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    const Input& input = InputOf(n);
    // Loading happens before the timed loop, so the first pass of a fresh subject is not timed.
    Subject& s = Loaded(side, n);
    for (auto _ : state) {
        FullPass(s, input);
    }
    // Items are QSOs, so the report shows QSOs per second; 50 iterations at n = 1000 count 50000.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

void BM_CopyIntoVector(benchmark::State& state) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    const StatsModule& module = Loaded(kModule, n).Module();
    // The module's records are copied once, untimed; the loop then times only a plain vector copy
    // of n records, the floor that Report sets the module's full pass against.
    const std::vector<QsoRecord> records(module.Log().begin(), module.Log().end());
    for (auto _ : state) {
        std::vector<QsoRecord> copy(records);
        // Without this the copy could be dropped as unused.
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

void BM_GetResult(benchmark::State& state, Side side) {
    // The log is not changed between calls, so every iteration asks for the summary of the same n
    // QSOs.
    Subject& s = Loaded(side, static_cast<std::size_t>(state.range(0)));
    int result = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s->GetResult(&result));
    }
}

void BM_CheckCall(benchmark::State& state, Side side) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    const Input& input = InputOf(n);
    Subject& s = Loaded(side, n);
    // While the last QSO of the log is being made, calls of the log come up
    // again: some worked in this round, most not.
    CivilTime now;
    // The fake clock stands at the time of the session's last QSO, so the checked calls are judged
    // as if that QSO were being made.
    ToCivilTime(input.qsos.back().time, now);
    s.fakes.clock.now = now;
    // A batch of call and mode pairs taken from the session, cycled through in the loop by the
    // running index.
    const auto calls = bench::CheckedCalls(input.qsos, 64);
    char warning[300];
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& [call, mode] = calls[i++ % calls.size()];
        benchmark::DoNotOptimize(s->CheckCall(call, mode, warning));
    }
}

// Removes the QSO added last, again and again: a hundred QSOs of their own
// are added (untimed) and then removed newest first.
void BM_RemoveLast(benchmark::State& state, Side side) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    const Input& input = InputOf(n);
    Subject& s = Loaded(side, n);
    // Counts the tail QSOs still in the log; at zero the whole tail is added again with the timer
    // paused.
    std::size_t left = 0;
    for (auto _ : state) {
        if (left == 0) {
            state.PauseTiming();
            for (const QsoReport& q : input.tail) {
                s->AddData(q);
            }
            left = input.tail.size();
            state.ResumeTiming();
        }
        // Removing tail[--left] takes the newest remaining tail QSO first; with 100 tail QSOs the
        // first removal is tail[99].
        s->RemoveData(input.tail[--left]);
    }
    // Takes out the tail QSOs the timed loop left behind, so the log is back to n and Loaded need
    // not replay a pass for the next benchmark.
    while (left > 0) {
        s->RemoveData(input.tail[--left]);
    }
}

// Google Benchmark names each run from the given name, its argument and, when Iterations is fixed,
// an "/iterations:N" suffix; Report looks runs up by exactly these names.
void Register() {
    using benchmark::kMicrosecond;
    using benchmark::kMillisecond;
    const char* const sides[2] = {"module", "reference"};
    for (int side = 0; side < 2; ++side) {
        const Side sd = static_cast<Side>(side);
        const std::string name = sides[side];
        auto* pass = benchmark::RegisterBenchmark(("FullPass/" + name).c_str(), BM_FullPass, sd)
                         ->Unit(kMillisecond);
        if (sd == kModule) {
            pass->Arg(1000)->Arg(10000)->Arg(100000);
        } else {
            pass->Arg(1000)->Arg(10000);
            // The reference's 100000-QSO pass is registered on its own with a single iteration, so
            // its name ends in "/iterations:1", as Report expects.
            benchmark::RegisterBenchmark(("FullPass/" + name).c_str(), BM_FullPass, sd)
                ->Unit(kMillisecond)
                ->Arg(100000)
                ->Iterations(1);
        }
        auto* result =
            benchmark::RegisterBenchmark(("GetResult0/" + name).c_str(), BM_GetResult, sd)
                ->Unit(kMicrosecond)
                ->Arg(10000)
                ->Arg(100000);
        if (sd == kReference) {
            // Fixed iteration counts on the reference side likewise add "/iterations:3" here and
            // "/iterations:2000" below to the run names.
            result->Iterations(3);
        }
        auto* check = benchmark::RegisterBenchmark(("CheckCall0/" + name).c_str(), BM_CheckCall, sd)
                          ->Arg(1000)
                          ->Arg(10000)
                          ->Arg(100000);
        auto* remove =
            benchmark::RegisterBenchmark(("RemoveData0/" + name).c_str(), BM_RemoveLast, sd)
                ->Arg(1000)
                ->Arg(10000)
                ->Arg(100000);
        if (sd == kReference) {
            check->Iterations(2000);
            remove->Iterations(2000);
        }
    }
    // Registered once, outside the side loop: it copies the module side's loaded log.
    benchmark::RegisterBenchmark("CopyIntoVector", BM_CopyIntoVector)
        ->Unit(kMillisecond)
        ->Arg(1000)
        ->Arg(10000)
        ->Arg(100000);
}

// ---- Memory per stored QSO.

// Bytes in use from malloc, the large blocks it maps on their own included.
std::size_t HeapInUse() {
    // The difference of two readings is what was allocated in between; MeasureMemory reads it
    // around each step.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

std::size_t StringHeap(const std::string& s) {
    // Capacities up to 15 are counted as held inside the string object and cost no heap; longer
    // ones cost their capacity plus the terminating NUL.
    return s.capacity() > 15 ? s.capacity() + 1 : 0;
}

// Bytes per stored QSO.
struct Memory {
    std::size_t qsos = 0;
    double recordBytes = 0;  // the records themselves, strings included
    double indexBytes = 0;   // QsoLog, BandList and ScoreTally indexes, as they count them
    double exactHeap = 0;    // heap of a vector copy of the records, exactly their size
    double appendedHeap = 0; // heap of a vector the records were appended to one by one
    double moduleHeap = 0;   // heap of the whole pass in the module
};

Memory MeasureMemory(std::size_t n) {
    Memory m;
    m.qsos = n;
    const Input& input = InputOf(n);
    // The reset runs before the first reading so that what it allocates is not counted in the
    // pass.
    Subject* subject = new Subject(kModule);
    (*subject)->ResetStats(0, bench::kOwnCall);
    const std::size_t before = HeapInUse();
    FullPass(*subject, input);
    // For example, heap growing by 40,000,000 bytes over 100000 QSOs gives 400 bytes per QSO.
    m.moduleHeap = static_cast<double>(HeapInUse() - before) / static_cast<double>(n);
    const QsoLog& log = subject->Module().Log();
    std::size_t records = 0;
    for (const QsoRecord& r : log) {
        // Each record counts its own size plus the heap buffers of its ten strings; nothing else
        // it may own is added.
        records += sizeof(QsoRecord);
        for (const std::string* s : {&r.call, &r.pairCall, &r.auxText, &r.band, &r.mode, &r.rstRcvd,
                                     &r.rstSent, &r.exchRcvd, &r.exchSent, &r.region}) {
            records += StringHeap(*s);
        }
    }
    m.recordBytes = static_cast<double>(records) / static_cast<double>(n);
    m.indexBytes = static_cast<double>(log.IndexBytes() + subject->Module().Bands().IndexBytes() +
                                       subject->Module().Tally().IndexBytes()) /
                   static_cast<double>(n);
    {
        // Each vector lives only inside its braces, so it is freed before the next measurement
        // starts.
        const std::size_t start = HeapInUse();
        const std::vector<QsoRecord> plain(log.begin(), log.end());
        m.exactHeap = static_cast<double>(HeapInUse() - start) / static_cast<double>(n);
    }
    {
        const std::size_t start = HeapInUse();
        // Appending one by one grows capacity in steps, so this heap includes the spare room that
        // growth leaves.
        std::vector<QsoRecord> plain;
        for (const QsoRecord& r : log) {
            plain.push_back(r);
        }
        m.appendedHeap = static_cast<double>(HeapInUse() - start) / static_cast<double>(n);
    }
    delete subject;
    return m;
}

// ---- Results: every run's time, then the table.

class Collector : public benchmark::ConsoleReporter {
  public:
    // Colored tabular output when color is on, plain tabular output otherwise.
    explicit Collector(bool color) : ConsoleReporter(color ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Only iteration runs with no error and at least one iteration count, which also keeps
            // the division from being by zero; 0.5 s of real time over 1000 iterations stores
            // 500000 ns under a name such as "FullPass/module/1000".
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0) {
                nanoseconds[run.benchmark_name()] =
                    run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations);
            }
        }
    }
    std::map<std::string, double> nanoseconds;
};

// Returns 0 when every goal is met and 1 otherwise; main passes this on as the exit status.
int Report(const std::map<std::string, double>& ns, const Memory& memory, const std::string& dir) {
    bench::ResultsTable table({"Module", "Beside it"});
    const auto has = [&](const std::string& name) { return ns.count(name) != 0; };
    // The module's time beside another; `higherIsBetter`: the goal is that
    // the other takes at least `goal` times as long, else at most.
    const auto beside = [&](const std::string& what, const std::string& a, const std::string& b,
                            const std::string& bName, bool higherIsBetter, double goal,
                            bool hasGoal) {
        // A row whose run is missing, for instance left out by a benchmark filter, is skipped
        // without notice.
        if (!has(a) || !has(b)) {
            return;
        }
        // With higherIsBetter the ratio is how many times longer the other takes: reference 200 ms
        // against module 2 ms gives 100, which meets a goal of at least 100.
        const double ratio = higherIsBetter ? ns.at(b) / ns.at(a) : ns.at(a) / ns.at(b);
        std::vector<std::string> cells = {bench::Nanoseconds(ns.at(a)),
                                          bench::Nanoseconds(ns.at(b)) + " (" + bName + ")"};
        if (!hasGoal) {
            table.AddShown(what, cells, ratio);
        } else if (higherIsBetter) {
            table.AddAtLeast(what, cells, ratio, goal);
        } else {
            table.AddAtMost(what, cells, ratio, goal);
        }
    };
    for (const char* n : {"1000", "10000", "100000"}) {
        beside(std::string("Full pass, ") + n + " QSOs: reference / module",
               std::string("FullPass/module/") + n,
               std::string("FullPass/reference/") + n +
                   (std::strcmp(n, "100000") == 0 ? "/iterations:1" : ""),
               "reference", true, 100, std::strcmp(n, "100000") == 0);
    }
    beside("Full pass, 100000 QSOs: module / copy into a vector", "FullPass/module/100000",
           "CopyIntoVector/100000", "copy", false, 10, true);
    for (const char* n : {"10000", "100000"}) {
        beside(std::string("GetResult0, ") + n + " QSOs: reference / module",
               std::string("GetResult0/module/") + n,
               std::string("GetResult0/reference/") + n + "/iterations:3", "reference", true, 20,
               std::strcmp(n, "100000") == 0);
    }
    for (const char* call : {"CheckCall0", "RemoveData0"}) {
        const std::string c = call;
        beside(c + ", 100000 QSOs: reference / module", c + "/module/100000",
               c + "/reference/100000/iterations:2000", "reference", true, 0, false);
        // The module's own scaling: at 100000 QSOs a call may take at most twice as long as at
        // 1000.
        beside(c + ", module: 100000 QSOs / 1000 QSOs", c + "/module/100000", c + "/module/1000",
               "1000 QSOs", false, 2, true);
    }
    if (memory.qsos > 0) {
        const auto cells = [](double module, double other, const std::string& name) {
            return std::vector<std::string>{bench::Number(module) + " B",
                                            bench::Number(other) + " B (" + name + ")"};
        };
        // Heap of the pass beyond what the records take in a growing vector, taken as the heap of
        // the indexes.
        const double measuredIndexes = memory.moduleHeap - memory.appendedHeap;
        table.AddAtMost("Bytes per QSO: indexes / records, as the log counts them",
                        cells(memory.indexBytes, memory.recordBytes, "records"),
                        memory.indexBytes / memory.recordBytes, 1);
        table.AddAtMost(
            "Bytes per QSO, heap: indexes (pass minus appended vector) / appended vector",
            cells(measuredIndexes, memory.appendedHeap, "appended vector"),
            measuredIndexes / memory.appendedHeap, 1);
        table.AddAtMost("Bytes per QSO, heap: module pass / vector the records were appended to",
                        cells(memory.moduleHeap, memory.appendedHeap, "appended vector"),
                        memory.moduleHeap / memory.appendedHeap, 2);
        table.AddShown("Bytes per QSO, heap: module pass / exact-size vector copy",
                       cells(memory.moduleHeap, memory.exactHeap, "exact copy"),
                       memory.moduleHeap / memory.exactHeap);
    }

    // Extra JSON members written without their enclosing braces, which Json places among its own.
    std::ostringstream extra;
    extra << "\"times_ns\": {";
    std::size_t k = 0;
    for (const auto& [name, value] : ns) {
        extra << (k++ == 0 ? "\n    " : ",\n    ") << bench::JsonString(name) << ": " << value;
    }
    extra << "\n  },\n  \"memory_bytes_per_qso\": {\"qsos\": " << memory.qsos
          << ", \"records\": " << memory.recordBytes << ", \"indexes\": " << memory.indexBytes
          << ", \"exact_vector_heap\": " << memory.exactHeap
          << ", \"appended_vector_heap\": " << memory.appendedHeap
          << ", \"module_pass_heap\": " << memory.moduleHeap << "}";
    const std::string md = table.Markdown();
    std::printf("\n%s", md.c_str());
    // Without a directory the table is printed only.
    if (!dir.empty()) {
        bench::WriteText(dir + "/results.json", table.Json(extra.str()));
        bench::WriteText(dir + "/results.md", md);
    }
    return table.AllMet() ? 0 : 1;
}

} // namespace
} // namespace stats

int main(int argc, char** argv) {
    std::string dir;
    std::vector<char*> args;
    // --results-dir= is taken out before benchmark::Initialize sees the arguments, so it is not
    // reported as unrecognized.
    for (int i = 0; i < argc; ++i) {
        const char* flag = "--results-dir=";
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) {
            // Made absolute now, against the current directory as it is before the scratch
            // directory is set up.
            dir = std::filesystem::absolute(argv[i] + std::strlen(flag)).string();
        } else {
            args.push_back(argv[i]);
        }
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    // Any other unknown flag ends the run with status 2 before anything is measured.
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
        return 2;
    }
    // The module writes its rejected-QSO file into the current directory; in
    // memory, a pass does not wait for the disk when the file is truncated.
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error)) {
        // Set before the scratch directory is created below.
        setenv("TMPDIR", "/dev/shm", 1);
    }
    stats::testing::ScopedTempDir scratch;
    stats::Register();
    bool color = isatty(fileno(stdout)) != 0;
    for (char* arg : args) {
        // Color stays on only when stdout is a terminal and no argument switches it off.
        color = color && std::strcmp(arg, "--benchmark_color=false") != 0;
    }
    stats::Collector collector(color);
    benchmark::RunSpecifiedBenchmarks(&collector);
    // Measured after all the benchmarks, on a subject of its own; the 100000-QSO input is reused
    // from the cache.
    const stats::Memory memory = stats::MeasureMemory(100000);
    return stats::Report(collector.nanoseconds, memory, dir);
}
