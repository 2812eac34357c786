#include "host/robot/store/log_text.h"

#include <cstdint>
#include <cstring>

#include "host/logs/byte_source.h"
#include "host/logs/text_encoding.h"
#include "host/logs/utf16_source.h"

namespace stats::robot {
namespace {

// Most logs are plain ASCII: eight bytes at a time, before the byte by
// byte UTF-8 check that only texts beyond ASCII need.
bool IsAscii(std::string_view bytes) {
    std::size_t at = 0;
    std::uint64_t any = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + at, sizeof word);
        any |= word;
    }
    for (; at < bytes.size(); ++at) {
        any |= static_cast<unsigned char>(bytes[at]);
    }
    return (any & 0x8080808080808080u) == 0;
}

bool IsUtf8(std::string_view bytes) {
    if (IsAscii(bytes)) {
        return true;
    }
    return logs::IsUtf8(bytes);
}

} // namespace

std::string_view DecodeLogText(std::string_view rawBytes, std::string& storage, bool& marked) {
    logs::TextEncoding encoding = logs::TextEncoding::kUtf8;
    std::size_t markSize = 0;
    marked = logs::ByteOrderMark(rawBytes, encoding, markSize);
    if (marked && encoding != logs::TextEncoding::kUtf8) {
        logs::MemorySource raw(rawBytes);
        logs::Utf16Source decoded(raw, encoding, markSize);
        storage.clear();
        storage.reserve(rawBytes.size() / 2 + 16);
        char chunk[16 * 1024];
        for (std::size_t got; (got = decoded.Read(chunk, sizeof chunk)) != 0;) {
            storage.append(chunk, got);
        }
        return storage;
    }
    const std::string_view body = rawBytes.substr(markSize);
    if (IsUtf8(body)) {
        return body;
    }
    // A UTF-8 mark over bytes that are not UTF-8 keeps the mark's word:
    // the faulty bytes become U+FFFD rather than Cyrillic.
    storage =
        logs::Utf8Text(body, marked ? logs::TextEncoding::kUtf8 : logs::TextEncoding::kCp1251);
    return storage;
}

LogText DecodeLogText(std::string_view rawBytes) {
    LogText text;
    const std::string_view decoded = DecodeLogText(rawBytes, text.utf8, text.marked);
    if (decoded.data() != text.utf8.data()) {
        text.utf8.assign(decoded.data(), decoded.size());
    }
    return text;
}

} // namespace stats::robot
