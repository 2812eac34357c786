#include "host/robot/store/log_text.h"

#include "host/logs/byte_source.h"
#include "host/logs/text_encoding.h"
#include "host/logs/utf16_source.h"

namespace stats::robot {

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
    // The check starts at the first byte beyond ASCII and stops at the
    // first invalid one: a Windows-1251 log is told apart at its header.
    if (logs::IsUtf8(body)) {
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
