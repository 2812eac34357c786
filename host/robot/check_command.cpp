/*
 * Turns stored logs into a checked contest and renders its outputs. Each stored log's bytes are
 * decoded to UTF-8 and read again as a submitted log. The log takes the category kept in the
 * store, and its id is kept at the same index. CrossCheck then produces the results from those
 * logs. WriteAndPublish and RenderPublication both render from that contest: the tables once, then
 * for each log a text report and a station page quoted from the log's own decoded text.
 * WriteAndPublish also writes the files into a folder and hands the publication to the store.
 */
#include "host/robot/check_command.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "host/robot/acknowledgement.h"
#include "host/robot/log_text.h"

namespace stats::robot {
namespace {

namespace fs = std::filesystem;

// The file is truncated and written in binary mode, so line breaks pass through unchanged. The
// stream is checked only after close(), so a failure while flushing also throws, naming the path.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// logIds and logs are appended together, so index i names the same log in both. WriteAndPublish
// relies on this when it reads bytes back by contest.logIds[i] and pairs them with results[i].
void AddLog(CheckedContest& contest, const StoredLog& log) {
    // The category stored with the log replaces whatever the reader took from the text.
    SubmittedLog submitted = ReadLogForCheck(DecodeLogText(log.rawBytes).utf8);
    submitted.category = log.category;
    contest.logIds.push_back(log.logId);
    contest.logs.push_back(std::move(submitted));
}

} // namespace

// The logs are read in the given order, so contest.logs[i] is stored[i]. An empty vector gives a
// contest with no logs.
CheckedContest CheckLogs(const std::vector<StoredLog>& stored, const CheckRules& rules) {
    CheckedContest contest;
    for (const StoredLog& log : stored) {
        AddLog(contest, log);
    }
    contest.results = CrossCheck(contest.logs, rules);
    return contest;
}

CheckedContest CheckStore(LogStore& store, const CheckRules& rules) {
    CheckedContest contest;
    // Only the parsed log and its id are kept from each callback, not the raw bytes;
    // WriteAndPublish fetches those from the store again.
    store.ForEachCountingLog([&contest](StoredLog&& log) { AddLog(contest, log); });
    contest.results = CrossCheck(contest.logs, rules);
    return contest;
}

void WriteAndPublish(const CheckedContest& contest, LogStore& store, const std::string& dir) {
    const fs::path root(dir);
    std::error_code error;
    // create_directories makes DIR too when it is missing. The error_code form lets the failure be
    // rethrown with the path and the system's message.
    fs::create_directories(root / "ubn", error);
    if (error) {
        throw std::runtime_error("cannot create " + (root / "ubn").string() + ": " +
                                 error.message());
    }
    Publication publication;
    publication.results = ResultRows(contest.results);
    publication.resultsCsv = ResultsCsv(publication.results);
    // The store's copy of the results page gets web links, while the copy written to disk at
    // results.html is rendered again with file links.
    publication.resultsHtml = ResultsPage(publication.results, PageLinks::kWeb);
    publication.ubnCsv = UbnCsv(contest.logs, contest.results);
    WriteFile(root / "ubn.csv", publication.ubnCsv);
    WriteFile(root / "results.csv", publication.resultsCsv);
    WriteFile(root / "results.html", ResultsPage(publication.results, PageLinks::kFiles));
    for (std::size_t i = 0; i < contest.logs.size(); ++i) {
        const SubmittedLog& log = contest.logs[i];
        // The bytes are fetched again by the log's id, so the reports quote the lines exactly as
        // they were submitted.
        const std::string raw = DecodeLogText(store.RawBytes(contest.logIds[i])).utf8;
        StationPublication station;
        station.call = log.call;
        station.fileBase = StationFileBase(log.call);
        station.ubnText = UbnReport(log, contest.results[i], raw);
        // As with the results page, the station page is rendered once with web links for the store
        // and once with file links for the folder.
        station.pageHtml = StationPage(log, contest.results[i], raw, PageLinks::kWeb);
        WriteFile(root / "ubn" / (station.fileBase + ".txt"), station.ubnText);
        WriteFile(root / "ubn" / (station.fileBase + ".html"),
                  StationPage(log, contest.results[i], raw, PageLinks::kFiles));
        publication.stations.push_back(std::move(station));
    }
    store.Publish(publication);
}

// Builds the same publication without writing any files or using the store. stored must be
// parallel to contest.logs, because stored[i] supplies log i's text.
Publication RenderPublication(const CheckedContest& contest, const std::vector<StoredLog>& stored,
                              PageLinks links) {
    Publication publication;
    publication.results = ResultRows(contest.results);
    publication.resultsCsv = ResultsCsv(publication.results);
    publication.resultsHtml = ResultsPage(publication.results, links);
    publication.ubnCsv = UbnCsv(contest.logs, contest.results);
    for (std::size_t i = 0; i < contest.logs.size(); ++i) {
        StationPublication station;
        station.call = contest.logs[i].call;
        station.fileBase = StationFileBase(station.call);
        const std::string text = DecodeLogText(stored[i].rawBytes).utf8;
        station.ubnText = UbnReport(contest.logs[i], contest.results[i], text);
        station.pageHtml = StationPage(contest.logs[i], contest.results[i], text, links);
        publication.stations.push_back(std::move(station));
    }
    return publication;
}

} // namespace stats::robot
