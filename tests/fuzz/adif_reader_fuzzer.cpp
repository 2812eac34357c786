// The ADIF reader on any bytes, read as Windows-1251 and as UTF-8 (where
// lengths may be mended): it either refuses with an error or gives records
// numbered in order, each standing after the one before, with the fields
// read in the file; the whole log reader then maps each into an entry whose
// texts are valid UTF-8. Any break aborts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/logs/adif_reader.h"
#include "host/logs/log_input.h"
#include "host/logs/qso_mapping.h"
#include "host/logs/text_encoding.h"
#include "tests/fuzz/reader_fuzzing.h"

namespace stats::fuzzing {
namespace {

void ReadAs(std::string_view bytes, logs::TextEncoding encoding) {
    logs::MemorySource source(bytes);
    try {
        logs::AdifReader reader(source, encoding);
        logs::AdifRecord record;
        std::size_t previous = 0;
        for (std::size_t number = 1; reader.Next(record); ++number) {
            REQUIRE(record.number == number);
            REQUIRE(!record.fields.empty());
            REQUIRE(record.offset < bytes.size());
            REQUIRE(number == 1 || record.offset > previous);
            REQUIRE(bytes[record.offset] == '<');
            previous = record.offset;
            for (const logs::AdifField& field : record.fields) {
                REQUIRE(!field.name.empty());
                REQUIRE(field.data.size() < bytes.size());
            }
            const logs::LogEntry entry = logs::MapAdifRecord(record, encoding);
            REQUIRE(entry.playable == entry.record.reason.empty());
            REQUIRE(ValidUtf8(entry.record.call));
            REQUIRE(ValidUtf8(entry.record.name));
            REQUIRE(ValidUtf8(entry.record.reason));
        }
        REQUIRE(!reader.Next(record));
    } catch (const logs::AdifError& error) {
        REQUIRE(error.what()[0] != '\0');
    }
}

} // namespace
} // namespace stats::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return stats::fuzzing::ReadBothWays(data, size, stats::fuzzing::ReadAs);
}
