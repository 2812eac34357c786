// What the log readers' fuzz targets share: the check that a text handed on
// is valid UTF-8, and the one entry that reads the input both ways a file can
// be taken, as Windows-1251 and as UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/logs/text_encoding.h"
#include "tests/fuzz/fuzz_check.h"

namespace stats::fuzzing {

inline bool ValidUtf8(std::string_view text) {
    logs::Utf8Check check;
    check.Take(text);
    return check.Valid();
}

template <typename ReadAs>
int ReadBothWays(const std::uint8_t* data, std::size_t size, ReadAs read) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    read(bytes, logs::TextEncoding::kCp1251);
    read(bytes, logs::TextEncoding::kUtf8);
    return 0;
}

} // namespace stats::fuzzing
