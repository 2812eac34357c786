// The Cabrillo reader on any bytes: every line it gives has a line number
// greater than the one before, a QSO line's fields are blank-free, a line it
// cannot read says why, and the player's entries agree with the lines: each
// QSO and X-QSO line one entry, an X-QSO line never playable. Any break
// aborts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/text.h"
#include "host/logs/cabrillo_mapping.h"
#include "host/logs/cabrillo_reader.h"
#include "host/logs/text_encoding.h"
#include "tests/fuzz/reader_fuzzing.h"

namespace stats::fuzzing {
namespace {

bool BlankFree(const std::string& text) {
    for (char c : text) {
        if (IsWhiteSpace(c)) {
            return false;
        }
    }
    return true;
}

void ReadAs(std::string_view bytes, logs::TextEncoding encoding) {
    logs::MemorySource source(bytes);
    logs::CabrilloReader reader(source, encoding);
    logs::CabrilloLine line;
    std::size_t previous = 0;
    std::size_t qsos = 0;
    while (reader.Next(line)) {
        REQUIRE(line.number > previous);
        previous = line.number;
        logs::Utf8Check check;
        check.Take(line.text);
        REQUIRE(check.Valid());
        switch (line.kind) {
        case logs::CabrilloLine::Kind::kUnreadable:
            REQUIRE(!line.problem.empty());
            REQUIRE(line.tag.empty());
            break;
        case logs::CabrilloLine::Kind::kTag:
            REQUIRE(!line.tag.empty() && BlankFree(line.tag));
            REQUIRE(line.problem.empty());
            break;
        case logs::CabrilloLine::Kind::kQso:
        case logs::CabrilloLine::Kind::kXQso: {
            const logs::CabrilloQso& q = line.qso;
            for (const std::string* field :
                 {&q.freq, &q.mode, &q.date, &q.time, &q.sentCall, &q.sentRst, &q.sentExch,
                  &q.rcvdCall, &q.rcvdRst, &q.rcvdExch, &q.transmitter}) {
                REQUIRE(BlankFree(*field));
            }
            REQUIRE(line.problem.empty() == !q.band.empty());
            const logs::LogEntry entry = logs::MapCabrilloQso(line, ++qsos);
            REQUIRE(entry.record.line == line.number);
            REQUIRE(entry.playable == entry.record.reason.empty());
            REQUIRE(!entry.playable || line.kind == logs::CabrilloLine::Kind::kQso);
            break;
        }
        }
    }
    REQUIRE(!reader.Next(line));
    REQUIRE(!reader.Notes().empty() || previous > 0);
}

} // namespace
} // namespace stats::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return stats::fuzzing::ReadBothWays(data, size, stats::fuzzing::ReadAs);
}
