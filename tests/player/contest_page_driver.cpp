// Renders hand-made contest pages into a folder, to look at and to parse
// (the player writes the page of a real log):
//   awkward.html  a log with everything a page must survive
//   empty.html    a log without records
//
//   contest_page_driver OUT_FOLDER
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "host/player/contest_page.h"

namespace stats::player {
namespace {

namespace fs = std::filesystem;

RecordAccount Qso(std::size_t number, const char* call, int hour, int minute, const char* band,
                  const char* mode, RecordOutcome outcome = RecordOutcome::kAccepted,
                  const char* region = "", const char* reason = "") {
    RecordAccount q;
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
PlayerRun Awkward() {
    PlayerRun input;
    input.ownCall = "R<3>&\"A'";
    input.logFile = "\xC2\xE5\xEB\xEC\xEE\xF0\xE0 \x98 <log>.cbr";
    input.kind = LogKind::kCabrillo;
    input.claimedScore = "99999";
    input.summaryText = "\tVelmora\r\n\t<QSOs>\r\nnot a number\t x\r\n";
    input.result = 17;
    input.tally.Add(Qso(1, "UA3<b>", 9, 5, "80m", "CW", RecordOutcome::kAccepted, "MA"));
    input.tally.Add(Qso(2, "UA3<b>", 9, 15, "80m", "CW", RecordOutcome::kAccepted, "MA"));
    input.tally.Add(Qso(3, "R9\x01\x1F", 9, 59, "80m", "CW", RecordOutcome::kAccepted, "CB"));
    input.tally.Add(Qso(4, "\xD0\xC0\xC7", 10, 5, "\x34\x30\xEC", "SSB"));
    input.tally.Add(Qso(5, "UA1EAA", 10, 6, "80m", "SSB", RecordOutcome::kRefusedNoRegion));
    input.tally.Add(Qso(6, "RZ4<&>", 10, 7, "80m", "RTTY", RecordOutcome::kRefusedWithLine, "",
                        "No contest mode"));
    RecordAccount later = Qso(7, "RA0AA", 12, 0, "80m", "CW", RecordOutcome::kAccepted, "KK");
    later.time = OleTime(2024, 2, 21, 12, 0);
    input.tally.Add(later);
    RecordAccount broken;
    broken.number = 8;
    broken.outcome = RecordOutcome::kNotPlayed;
    broken.name = u8"Сергей"; // names are read as UTF-8 whatever the log's encoding
    broken.reason = "record 8: a QSO needs a CALL & a <date>";
    input.tally.Add(broken);
    return input;
}

PlayerRun Empty() {
    PlayerRun input;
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
    if (argc != 2) {
        std::cerr << "usage: contest_page_driver OUT_FOLDER\n";
        return 1;
    }
    const fs::path out = fs::absolute(argv[1]);
    try {
        fs::create_directories(out);
        const bool written = Write(out / "awkward.html", RenderContestPage(Awkward())) &&
                             Write(out / "empty.html", RenderContestPage(Empty()));
        return written ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "contest_page_driver: " << error.what() << "\n";
        return 1;
    }
}
