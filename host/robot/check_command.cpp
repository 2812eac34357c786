#include "host/robot/check_command.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "host/robot/acknowledgement.h"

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

} // namespace

CheckedContest CheckLogs(const std::vector<StoredLog>& stored, const CheckRules& rules) {
    CheckedContest contest;
    contest.logs.reserve(stored.size());
    for (const StoredLog& log : stored) {
        SubmittedLog submitted = ToSubmittedLog(ReadSubmittedLog(log.rawBytes));
        submitted.category = log.category;
        contest.logs.push_back(std::move(submitted));
    }
    contest.results = CrossCheck(contest.logs, rules);
    return contest;
}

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
        station.ubnText = UbnReport(contest.logs[i], contest.results[i], stored[i].rawBytes);
        station.pageHtml =
            StationPage(contest.logs[i], contest.results[i], stored[i].rawBytes, links);
        publication.stations.push_back(std::move(station));
    }
    return publication;
}

void WriteCheckOutputs(const CheckedContest& contest, const std::vector<StoredLog>& stored,
                       const std::string& dir) {
    const fs::path root(dir);
    std::error_code error;
    fs::create_directories(root / "ubn", error);
    if (error) {
        throw std::runtime_error("cannot create " + (root / "ubn").string() + ": " +
                                 error.message());
    }
    {
        std::ofstream csv(root / "ubn.csv", std::ios::binary | std::ios::trunc);
        WriteUbnCsv(csv, contest.logs, contest.results);
        csv.close();
        if (!csv) {
            throw std::runtime_error("cannot write " + (root / "ubn.csv").string());
        }
    }
    const std::vector<ResultRow> rows = ResultRows(contest.results);
    WriteFile(root / "results.csv", ResultsCsv(rows));
    WriteFile(root / "results.html", ResultsPage(rows, PageLinks::kFiles));
    for (std::size_t i = 0; i < contest.logs.size(); ++i) {
        const std::string base = StationFileBase(contest.logs[i].call);
        WriteFile(root / "ubn" / (base + ".txt"),
                  UbnReport(contest.logs[i], contest.results[i], stored[i].rawBytes));
        WriteFile(root / "ubn" / (base + ".html"),
                  StationPage(contest.logs[i], contest.results[i], stored[i].rawBytes,
                              PageLinks::kFiles));
    }
}

} // namespace stats::robot
