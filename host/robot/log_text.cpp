/*
 * Decodes a stored log's bytes into UTF-8 text and records whether a byte-order mark opened them.
 * Bytes marked as UTF-16 are decoded through a streaming source. Otherwise the bytes after any
 * mark are kept as they are when they are valid UTF-8, and converted when they are not.
 */
#include "host/robot/log_text.h"

#include "host/logs/byte_source.h"
#include "host/logs/text_encoding.h"
#include "host/logs/utf16_source.h"

namespace stats::robot {

LogText DecodeLogText(std::string_view rawBytes) {
    LogText text;
    logs::TextEncoding marked = logs::TextEncoding::kUtf8;
    std::size_t markSize = 0;
    text.marked = logs::ByteOrderMark(rawBytes, marked, markSize);
    // Only a mark naming an encoding other than UTF-8 takes this path. The decoded text is read in
    // 16 KiB chunks until Read returns zero.
    if (text.marked && marked != logs::TextEncoding::kUtf8) {
        logs::MemorySource raw(rawBytes);
        logs::Utf16Source decoded(raw, marked, markSize);
        text.utf8.reserve(rawBytes.size() / 2 + 16);
        char chunk[16 * 1024];
        for (std::size_t got; (got = decoded.Read(chunk, sizeof chunk)) != 0;) {
            text.utf8.append(chunk, got);
        }
        return text;
    }
    // markSize stays zero when there is no mark, so the whole input is checked. Unmarked bytes
    // that are not valid UTF-8 are read as Windows-1251.
    const std::string_view body = rawBytes.substr(markSize);
    logs::Utf8Check check;
    check.Take(body);
    if (check.Valid()) {
        text.utf8.assign(body.data(), body.size());
    } else {
        // A UTF-8 mark over bytes that are not UTF-8 keeps the mark's word:
        // the faulty bytes become U+FFFD rather than Cyrillic.
        text.utf8 = logs::Utf8Text(body, text.marked ? logs::TextEncoding::kUtf8
                                                     : logs::TextEncoding::kCp1251);
    }
    return text;
}

} // namespace stats::robot
