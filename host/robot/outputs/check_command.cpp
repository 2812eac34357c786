#include "host/robot/outputs/check_command.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <stdexcept>

#include "host/robot/check/stage_timer.h"
#include "host/robot/outputs/output_folder.h"
#include "host/robot/outputs/progress.h"
#include "host/robot/store/acknowledgement.h"
#include "host/robot/store/log_batch_reader.h"
#include "host/robot/store/log_text.h"
#include "host/robot/threads/parallel_for.h"

namespace stats::robot {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// The stations' pages are rendered a batch at a time, in parallel.
constexpr std::size_t kBatch = 64;

// A station's report as data for the store, and its text and page in the
// output folder's language, from the log's text as submitted.
struct RenderedStation {
    StationPublication publication;
    std::string fileText;
    std::string filePage;
};

RenderedStation RenderStation(const CheckedContest& contest, std::size_t i,
                              std::string_view rawBytes, std::optional<Lang> fileLang) {
    const SubmittedLog& log = contest.logs[i];
    std::string decoded;
    bool marked = false;
    const std::string_view text = DecodeLogText(rawBytes, decoded, marked);
    const StationReport report = BuildStationReport(contest, i, text);
    RenderedStation station;
    station.publication.call = log.call;
    station.publication.fileBase = StationFileBase(log.call);
    station.publication.report = SerializeReport(report);
    if (fileLang) {
        station.fileText = UbnReport(report, *fileLang);
        station.filePage = StationPage(report, *fileLang, PageLinks::kFiles);
    }
    return station;
}

// What a check publishes besides the stations' reports: its time, the
// results and the CSV files.
Publication PublicationOfTables(const CheckedContest& contest) {
    Publication publication;
    publication.publishedAt = CheckTime();
    publication.results = ResultRows(contest.results);
    publication.resultsCsv = ResultsCsv(publication.results);
    publication.ubnCsv = UbnCsv(contest.logs, contest.results);
    publication.clocksCsv = ClocksCsv(contest.logs, contest.results);
    return publication;
}

} // namespace

CheckedContest CheckLogs(const std::vector<StoredLog>& stored, const CheckRules& rules) {
    CheckedContest contest;
    contest.rules = rules;
    contest.logs.resize(stored.size());
    ParallelFor(stored.size(), [&](std::size_t i) { contest.logs[i] = ReadStoredLog(stored[i]); });
    for (const StoredLog& log : stored) {
        contest.logIds.push_back(log.logId);
    }
    contest.results = CrossCheck(contest.logs, rules);
    return contest;
}

CheckedContest CheckStore(LogStore& store, const CheckRules& rules) {
    CheckedContest contest;
    contest.rules = rules;
    StageTimer timer("reading");
    LogBatchReader reader(contest.logs);
    store.ForEachCountingLog([&](StoredLog&& log) {
        contest.logIds.push_back(log.logId);
        reader.Add(std::move(log));
        Progress("logs read", contest.logIds.size());
        StopIfAsked();
    });
    reader.Finish();
    StopIfAsked();
    timer.Next(nullptr);
    ProgressNote("matching the QSO lines of " + std::to_string(contest.logs.size()) + " logs");
    contest.results = CrossCheck(contest.logs, rules);
    StopIfAsked();
    return contest;
}

void WriteAndPublish(const CheckedContest& contest, LogStore& store, const std::string& dir,
                     Lang lang) {
    // Written beside the earlier outputs, put in place after the publication:
    // a check stopped or failed before it leaves both as they were.
    StageTimer timer("outputs: csv");
    OutputFolder folder(dir);
    const fs::path root = folder.Staging();
    fs::create_directory(root / "ubn");
    Publication publication = PublicationOfTables(contest);
    // The large ubn.csv goes to its file while the rest is rendered and
    // published; the text is only read meanwhile, and the wait (with its
    // failure, if any) comes before the publication is let go.
    std::future<void> ubnCsvWritten =
        std::async(std::launch::async, [&] { WriteFile(root / "ubn.csv", publication.ubnCsv); });
    WriteFile(root / "results.csv", publication.resultsCsv);
    WriteFile(root / "clocks.csv", publication.clocksCsv);
    WriteFile(root / "results.html",
              ResultsPage(publication.results, publication.publishedAt, lang, PageLinks::kFiles));
    timer.Next("outputs: pages");
    // The stations a batch at a time, in a pipeline: while one batch's
    // pages are rendered on the other threads, this one (the store's only)
    // reads the next batch's bytes and writes the batch before's files.
    const std::size_t stations = contest.logs.size();
    publication.stations.reserve(stations);
    std::vector<std::string> raw, nextRaw;
    std::vector<RenderedStation> rendered, done;
    auto readBatch = [&](std::size_t first, std::vector<std::string>& into) {
        into.resize(std::min(kBatch, stations - first));
        for (std::size_t k = 0; k < into.size(); ++k) {
            into[k] = store.RawBytes(contest.logIds[first + k]);
        }
    };
    auto writeDone = [&] {
        for (RenderedStation& station : done) {
            const std::string& fileBase = station.publication.fileBase;
            WriteFile(root / "ubn" / (fileBase + ".txt"), station.fileText);
            WriteFile(root / "ubn" / (fileBase + ".html"), station.filePage);
            publication.stations.push_back(std::move(station.publication));
        }
        done.clear();
        Progress("pages written", publication.stations.size(), stations);
        StopIfAsked();
    };
    std::future<void> rendering; // after the buffers it uses: waited for first
    if (stations > 0) {
        readBatch(0, raw);
    }
    for (std::size_t first = 0; first < stations; first += kBatch) {
        rendered.assign(raw.size(), RenderedStation());
        rendering = std::async(std::launch::async, [&, first] {
            ParallelFor(raw.size(), [&](std::size_t k) {
                rendered[k] = RenderStation(contest, first + k, raw[k], lang);
            });
        });
        if (first + kBatch < stations) {
            readBatch(first + kBatch, nextRaw);
        }
        writeDone();
        rendering.get();
        done.swap(rendered);
        raw.swap(nextRaw);
    }
    writeDone();
    ubnCsvWritten.get();
    LastSafePoint();
    timer.Next("publication");
    store.Publish(publication);
    folder.PutInPlace();
}

Publication RenderPublication(const CheckedContest& contest, const std::vector<StoredLog>& stored) {
    Publication publication = PublicationOfTables(contest);
    std::vector<RenderedStation> rendered(contest.logs.size());
    ParallelFor(contest.logs.size(), [&](std::size_t i) {
        rendered[i] = RenderStation(contest, i, stored[i].rawBytes, std::nullopt);
    });
    publication.stations.reserve(rendered.size());
    for (RenderedStation& station : rendered) {
        publication.stations.push_back(std::move(station.publication));
    }
    return publication;
}

} // namespace stats::robot
