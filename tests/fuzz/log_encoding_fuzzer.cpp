// The text encodings on any bytes: the UTF-8 check agrees with the
// conversion (a valid text comes through unchanged, anything converted is
// valid), Windows-1251 goes to UTF-8 and back byte for byte, UTF-16 in
// either byte order decodes to valid UTF-8 in chunks of any size, and the
// whole log reader either reads the bytes or names why not. Any break aborts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/logs/byte_source.h"
#include "host/logs/cp1251.h"
#include "host/logs/log_input.h"
#include "host/logs/text_encoding.h"
#include "host/logs/utf16_source.h"
#include "tests/fuzz/reader_fuzzing.h"

namespace stats::fuzzing {
namespace {

// The check fed in two pieces split anywhere agrees with one piece.
void CheckUtf8(std::string_view bytes) {
    logs::Utf8Check whole;
    whole.Take(bytes);
    logs::Utf8Check split;
    const std::size_t cut = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) % bytes.size();
    split.Take(bytes.substr(0, cut));
    split.Take(bytes.substr(cut));
    REQUIRE(whole.Valid() == split.Valid());
    REQUIRE(whole.AnyNonAscii() == split.AnyNonAscii());
    // The whole-text check, which stops at the first invalid byte, agrees
    // with the piecewise one; ASCII runs are skipped a word at a time.
    REQUIRE(logs::IsUtf8(bytes) == whole.Valid());
    std::size_t ascii = 0;
    while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80) {
        ++ascii;
    }
    REQUIRE(logs::AsciiPrefix(bytes) == ascii);
    REQUIRE(whole.AnyNonAscii() == (ascii < bytes.size()));
    const std::string converted = logs::Utf8Text(bytes, logs::TextEncoding::kUtf8);
    REQUIRE(ValidUtf8(converted));
    REQUIRE(whole.Valid() == (converted == bytes));
}

void CheckCp1251(std::string_view bytes) {
    const std::string utf8 = logs::Utf8FromCp1251(bytes);
    REQUIRE(ValidUtf8(utf8));
    // The same as converting byte by byte, ASCII runs copied whole or not.
    std::string byByte;
    for (const char c : bytes) {
        byByte += logs::Utf8FromCp1251(std::string_view(&c, 1));
    }
    REQUIRE(utf8 == byByte);
    std::size_t replaced = 0;
    const std::string back = logs::Cp1251FromUtf8(utf8, replaced);
    // Only 0x98, which Windows-1251 leaves unassigned, does not come back.
    std::size_t unassigned = 0;
    for (char c : bytes) {
        unassigned += c == '\x98' ? 1 : 0;
    }
    REQUIRE(replaced == unassigned);
    if (unassigned == 0) {
        REQUIRE(back == bytes);
    }
    // UTF-8 of any bytes to Windows-1251: one byte a character.
    replaced = 0;
    const std::string narrowed = logs::Cp1251FromUtf8(bytes, replaced);
    REQUIRE(narrowed.size() <= bytes.size());
    REQUIRE(replaced <= narrowed.size());
}

// A source that gives at most `step` bytes a read.
class Trickle : public logs::ByteSource {
  public:
    Trickle(std::string_view bytes, std::size_t step) : inner_(bytes), step_(step) {}
    std::size_t Read(char* out, std::size_t size) override {
        return inner_.Read(out, size < step_ ? size : step_);
    }
    void Rewind() override { inner_.Rewind(); }

  private:
    logs::MemorySource inner_;
    std::size_t step_;
};

std::string Drain(logs::ByteSource& source, std::size_t step) {
    std::string out;
    char buffer[4096];
    for (;;) {
        const std::size_t count = source.Read(buffer, step < sizeof buffer ? step : sizeof buffer);
        if (count == 0) {
            return out;
        }
        out.append(buffer, count);
    }
}

void CheckUtf16(std::string_view bytes) {
    for (const logs::TextEncoding encoding :
         {logs::TextEncoding::kUtf16Le, logs::TextEncoding::kUtf16Be}) {
        logs::MemorySource whole(bytes);
        logs::Utf16Source decoded(whole, encoding, 0);
        const std::string once = Drain(decoded, 4096);
        REQUIRE(ValidUtf8(once));
        decoded.Rewind();
        REQUIRE(Drain(decoded, 4096) == once);
        Trickle trickle(bytes, 1 + bytes.size() % 7);
        logs::Utf16Source slowly(trickle, encoding, 0);
        REQUIRE(Drain(slowly, 3) == once);
    }
}

void CheckLogReader(std::string_view bytes) {
    try {
        const auto reader = logs::LogReader::FromBytes(bytes);
        REQUIRE(ValidUtf8(reader->Header().ownCall));
        logs::LogEntry entry;
        for (std::size_t number = 1; reader->Next(entry); ++number) {
            REQUIRE(entry.record.number == number);
            REQUIRE(ValidUtf8(entry.record.call));
            REQUIRE(ValidUtf8(entry.record.name));
            REQUIRE(ValidUtf8(entry.record.reason));
            REQUIRE(ValidUtf8(entry.record.timeAsWritten));
        }
    } catch (const logs::LogError& error) {
        REQUIRE(error.what()[0] != '\0');
    }
}

} // namespace
} // namespace stats::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace stats::fuzzing;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckUtf8(bytes);
    CheckCp1251(bytes);
    CheckUtf16(bytes);
    CheckLogReader(bytes);
    return 0;
}
