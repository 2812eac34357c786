#include "host/robot/outputs/check_command.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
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

// A station's rows of ubn.csv, its report as data for the store, and its
// text and page in the output folder's language, from the log's text as
// submitted.
struct RenderedStation {
    std::string ubnRows;
    StationPublication publication;
    std::string fileText;
    std::string filePage;
};

RenderedStation RenderStation(const CheckedContest& contest, std::size_t i,
                              std::string_view rawBytes, std::optional<Lang> fileLang) {
    const SubmittedLog& log = contest.logs[i];
    RenderedStation station;
    AppendUbnCsvRows(station.ubnRows, contest.logs, i, contest.results[i]);
    std::string decoded;
    bool marked = false;
    const std::string_view text = DecodeLogText(rawBytes, decoded, marked);
    const StationReport report = BuildStationReport(contest, i, text);
    station.publication.call = log.call;
    station.publication.fileBase = StationFileBase(log.call);
    station.publication.report = SerializeReport(report);
    if (fileLang) {
        station.fileText = UbnReport(report, *fileLang);
        station.filePage = StationPage(report, *fileLang, PageLinks::kFiles);
    }
    return station;
}

// What a check publishes besides ubn.csv and the stations' reports: its
// time, the results and clocks.csv.
Publication PublicationOfTables(const CheckedContest& contest) {
    Publication publication;
    publication.publishedAt = CheckTime();
    publication.results = ResultRows(contest.results);
    publication.resultsCsv = ResultsCsv(publication.results);
    publication.clocksCsv = ClocksCsv(contest.logs, contest.results);
    return publication;
}

// The stations a batch at a time, in a pipeline: while one batch is
// rendered on the other threads, this one (the store's only) reads the next
// batch's bytes with rawBytes(i) and hands the batch before to `done`, in
// the logs' order; only those three batches are ever held.
void RenderStations(const CheckedContest& contest,
                    const std::function<std::string(std::size_t)>& rawBytes,
                    std::optional<Lang> fileLang,
                    const std::function<void(std::vector<RenderedStation>&)>& done) {
    const std::size_t stations = contest.logs.size();
    std::vector<std::string> raw, nextRaw;
    std::vector<RenderedStation> rendered, finished;
    auto readBatch = [&](std::size_t first, std::vector<std::string>& into) {
        into.resize(std::min(kBatch, stations - first));
        for (std::size_t k = 0; k < into.size(); ++k) {
            into[k] = rawBytes(first + k);
        }
    };
    auto handOn = [&] {
        if (!finished.empty()) {
            done(finished);
        }
        finished.clear();
    };
    std::future<void> rendering; // after the buffers it uses: waited for first
    if (stations > 0) {
        readBatch(0, raw);
    }
    for (std::size_t first = 0; first < stations; first += kBatch) {
        rendered.assign(raw.size(), RenderedStation());
        rendering = std::async(std::launch::async, [&, first] {
            ParallelFor(raw.size(), [&](std::size_t k) {
                rendered[k] = RenderStation(contest, first + k, raw[k], fileLang);
            });
        });
        if (first + kBatch < stations) {
            readBatch(first + kBatch, nextRaw);
        }
        handOn();
        rendering.get();
        finished.swap(rendered);
        raw.swap(nextRaw);
    }
    handOn();
}

// A batch's rows of ubn.csv, then its reports, into the store, each in one
// of the writer's short transactions.
void Publish(PublicationWriter& writer, const std::vector<RenderedStation>& batch) {
    std::string rows;
    for (const RenderedStation& station : batch) {
        rows += station.ubnRows;
    }
    writer.AppendUbnCsv(rows);
    writer.AddStations(batch.size(), [&batch](std::size_t i) -> const StationPublication& {
        return batch[i].publication;
    });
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
    // a check stopped or failed before it leaves both as they were. The
    // publication goes into the store as it is made, a part at a time, and
    // is switched to at the end.
    StageTimer timer("outputs");
    OutputFolder folder(dir);
    const fs::path root = folder.Staging();
    fs::create_directory(root / "ubn");
    PublicationWriter writer(store);
    const Publication tables = PublicationOfTables(contest);
    writer.SetTables(tables);
    WriteFile(root / "results.csv", tables.resultsCsv);
    WriteFile(root / "clocks.csv", tables.clocksCsv);
    WriteFile(root / "results.html",
              ResultsPage(tables.results, tables.publishedAt, lang, PageLinks::kFiles));
    const fs::path ubnCsvPath = root / "ubn.csv";
    std::ofstream ubnCsv(ubnCsvPath, std::ios::binary | std::ios::trunc);
    ubnCsv << kUbnCsvHeader;
    writer.AppendUbnCsv(kUbnCsvHeader);
    // ubn.csv and the stations' files in one pass, a batch of logs at a
    // time: each is written while the next is rendered.
    std::size_t written = 0;
    RenderStations(
        contest, [&](std::size_t i) { return store.RawBytes(contest.logIds[i]); }, lang,
        [&](std::vector<RenderedStation>& batch) {
            for (const RenderedStation& station : batch) {
                ubnCsv.write(station.ubnRows.data(),
                             static_cast<std::streamsize>(station.ubnRows.size()));
                const std::string& fileBase = station.publication.fileBase;
                WriteFile(root / "ubn" / (fileBase + ".txt"), station.fileText);
                WriteFile(root / "ubn" / (fileBase + ".html"), station.filePage);
            }
            if (!ubnCsv) {
                throw std::runtime_error("cannot write " + ubnCsvPath.string());
            }
            Publish(writer, batch);
            written += batch.size();
            Progress("pages written", written, contest.logs.size());
            StopIfAsked();
        });
    ubnCsv.close();
    if (!ubnCsv) {
        throw std::runtime_error("cannot write " + ubnCsvPath.string());
    }
    LastSafePoint();
    timer.Next("publication");
    writer.Commit();
    folder.PutInPlace();
}

void PublishCheck(const CheckedContest& contest, const std::vector<StoredLog>& stored,
                  LogStore& store) {
    PublicationWriter writer(store);
    writer.SetTables(PublicationOfTables(contest));
    writer.AppendUbnCsv(kUbnCsvHeader);
    RenderStations(
        contest, [&](std::size_t i) { return stored[i].rawBytes; }, std::nullopt,
        [&](std::vector<RenderedStation>& batch) { Publish(writer, batch); });
    writer.Commit();
}

} // namespace stats::robot
