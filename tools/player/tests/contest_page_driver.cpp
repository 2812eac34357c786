// Renders contest pages into a folder, to look at and to parse:
//   sample.html   an ADIF log (the bundled sample) played through the module's
//                 own code natively, over fake platform parts
//   awkward.html  a hand-made log with everything a page must survive
//   empty.html    a log without records
//
//   contest_page_driver OUT_FOLDER LOG.adi
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "base/file_names.h"
#include "log/ubn_file.h"
#include "plugin/stats_module.h"
#include "tests/support/fake_platform.h"
#include "tools/player/adif_reader.h"
#include "tools/player/contest_page.h"
#include "tools/player/qso_mapping.h"

namespace stats::player {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The reason a rejected-QSO line ends with, without its blanks and line end.
std::string ReasonOfLine(std::string_view line) {
    for (const std::string_view reason : {kReasonNoContestMode, kReasonNoRxNumber}) {
        if (EndsWith(line, reason)) {
            std::string_view text = reason;
            while (!text.empty() && (text.front() == ' ')) {
                text.remove_prefix(1);
            }
            while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) {
                text.remove_suffix(1);
            }
            return std::string(text);
        }
    }
    return std::string(line);
}

// Plays the log through the module as the player does through the DLL, and
// tells each record's outcome from the module's answers and files: a refusal
// that grew the rejected-QSO file has a line there, a 1 that left the log as
// long as it was is a QSO already held.
ContestPageInput PlayNatively(const fs::path& logFile, const fs::path& folder) {
    ContestPageInput input;
    input.logFile = logFile.filename().string();
    const AdifLog log = ReadAdif(ReadFile(logFile));
    input.ownCall = OwnCallOf(log);

    fs::create_directories(folder);
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    testing::FakePlatform fakes;
    const Platform platform = fakes.Get();
    StatsModule module(platform);
    module.ResetStats(0, input.ownCall);
    const std::string ubn = UbnFileName(input.ownCall);
    for (const AdifRecord& record : log.records) {
        PageQso page;
        page.number = record.number;
        if (const std::string* call = record.Find("CALL")) {
            page.call = *call;
        }
        if (const std::string* name = record.Find("NAME")) {
            page.name = *name;
        }
        PlayedQso qso;
        try {
            qso = MapQso(record);
        } catch (const MappingError& error) {
            page.outcome = QsoOutcome::kNotPlayed;
            page.reason = error.what();
            input.qsos.push_back(page);
            continue;
        }
        page.time = qso.time;
        page.band = qso.band;
        page.mode = qso.mode;
        page.freqHz = qso.freqHz;
        QsoReport report;
        report.ownCall = input.ownCall;
        report.workedCall = qso.workedCall;
        report.qsoTime = qso.time;
        report.freqHz = qso.freqHz;
        report.mode = qso.mode;
        report.rstSent = qso.rstSent;
        report.rstRcvd = qso.rstRcvd;
        report.exchSent = qso.exchSent;
        report.exchRcvd = qso.exchRcvd;
        report.countryPrefix = qso.countryPrefix;
        report.band = qso.band;
        const std::size_t held = module.Log().size();
        const std::string lines = ReadFile(ubn);
        if (module.AddData(report) == 1) {
            if (module.Log().size() == held) {
                page.outcome = QsoOutcome::kAlreadyHeld;
            } else {
                page.outcome = QsoOutcome::kAccepted;
                page.region = module.Log()[held].region;
            }
        } else if (const std::string now = ReadFile(ubn); now.size() > lines.size()) {
            page.outcome = QsoOutcome::kRefusedWithLine;
            page.reason = ReasonOfLine(std::string_view(now).substr(lines.size()));
        } else {
            page.outcome = QsoOutcome::kRefusedNoRegion;
        }
        input.qsos.push_back(page);
    }
    input.summaryText = module.GetResult(&input.score);
    fs::current_path(before);
    return input;
}

PageQso Qso(std::size_t number, const char* call, int hour, int minute, const char* band,
            const char* mode, QsoOutcome outcome = QsoOutcome::kAccepted, const char* region = "",
            const char* reason = "") {
    PageQso q;
    q.number = number;
    q.call = call;
    q.time = OleTime(2024, 2, 18, hour, minute, 30);
    q.band = band;
    q.mode = mode;
    q.freqHz = band[0] == '8' ? 3550000 : 7012500;
    q.outcome = outcome;
    q.region = region;
    q.reason = reason;
    return q;
}

// Markup in every text, Cyrillic and a byte no code page assigns, control
// characters, a band of no usual name, minute 59, a stretch of days without a
// QSO, a Cabrillo claim the module does not reach, and a summary of an
// unknown shape.
ContestPageInput Awkward() {
    ContestPageInput input;
    input.ownCall = "R<3>&\"A'";
    input.logFile = "\xC2\xE5\xEB\xEC\xEE\xF0\xE0 \x98 <log>.cbr";
    input.cabrillo = true;
    input.claimedScore = "99999";
    input.summaryText = "\tVelmora\r\n\t<QSOs>\r\nnot a number\t x\r\n";
    input.score = 17;
    input.qsos.push_back(Qso(1, "UA3<b>", 9, 5, "80m", "CW", QsoOutcome::kAccepted, "MA"));
    input.qsos.push_back(Qso(2, "UA3<b>", 9, 15, "80m", "CW", QsoOutcome::kAccepted, "MA"));
    input.qsos.push_back(Qso(3, "R9\x01\x1F", 9, 59, "80m", "CW", QsoOutcome::kAccepted, "CB"));
    input.qsos.push_back(Qso(4, "\xD0\xC0\xC7", 10, 5, "\x34\x30\xEC", "SSB"));
    input.qsos.push_back(Qso(5, "UA1EAA", 10, 6, "80m", "SSB", QsoOutcome::kRefusedNoRegion));
    input.qsos.push_back(Qso(6, "RZ4<&>", 10, 7, "80m", "RTTY", QsoOutcome::kRefusedWithLine, "",
                             "No contest mode"));
    PageQso later = Qso(7, "RA0AA", 12, 0, "80m", "CW", QsoOutcome::kAccepted, "KK");
    later.time = OleTime(2024, 2, 21, 12, 0);
    input.qsos.push_back(later);
    PageQso broken;
    broken.number = 8;
    broken.outcome = QsoOutcome::kNotPlayed;
    broken.name = "\xD1\xE5\xF0\xE3\xE5\xE9";
    broken.reason = "record 8: a QSO needs a CALL & a <date>";
    input.qsos.push_back(broken);
    return input;
}

ContestPageInput Empty() {
    ContestPageInput input;
    input.ownCall = "UA3VLM";
    input.logFile = "empty.adi";
    input.summaryText =
        "\tVelmora\r\n\tQSOs\tPoints\tCW\tSSB\r\nTotal\t 0\t 0\t 0\t 0\r\nScore\t 0\r\n";
    return input;
}

bool Write(const fs::path& path, const std::string& page) {
    std::ofstream out(path, std::ios::binary);
    out.write(page.data(), static_cast<std::streamsize>(page.size()));
    if (!out) {
        std::cerr << "cannot write " << path << "\n";
        return false;
    }
    std::cout << path.string() << "\n";
    return true;
}

} // namespace
} // namespace stats::player

int main(int argc, char** argv) {
    using namespace stats::player;
    if (argc != 3) {
        std::cerr << "usage: contest_page_driver OUT_FOLDER LOG.adi\n";
        return 1;
    }
    const fs::path out = fs::absolute(argv[1]);
    try {
        fs::create_directories(out);
        const ContestPageInput sample = PlayNatively(fs::absolute(argv[2]), out / "play");
        const bool written = Write(out / "sample.html", RenderContestPage(sample)) &&
                             Write(out / "awkward.html", RenderContestPage(Awkward())) &&
                             Write(out / "empty.html", RenderContestPage(Empty()));
        return written ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "contest_page_driver: " << error.what() << "\n";
        return 1;
    }
}
