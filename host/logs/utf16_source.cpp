/*
 * Presents a UTF-16 byte source as a UTF-8 stream. Read hands out ready_, and Decode refills it
 * from one chunk of raw bytes at a time. An odd byte and a pending high surrogate are carried from
 * one chunk to the next; unpaired surrogates and a trailing odd byte become U+FFFD. Rewind rewinds
 * the raw source, skips the mark again and clears all state, so the file can be read twice.
 */
#include "host/logs/utf16_source.h"

#include <algorithm>
#include <cstring>

namespace stats::logs {
namespace {

constexpr std::size_t kChunk = 32 * 1024;
constexpr char32_t kReplacement = 0xFFFD;

} // namespace

Utf16Source::Utf16Source(ByteSource& raw, TextEncoding encoding, std::size_t markSize)
    : raw_(raw), bigEndian_(encoding == TextEncoding::kUtf16Be), markSize_(markSize) {
    Rewind();
}

void Utf16Source::Rewind() {
    raw_.Rewind();
    char mark[4];
    std::size_t skipped = 0;
    // Read may return fewer bytes than asked for, so the loop goes on until the mark is skipped or
    // the source ends.
    while (skipped < markSize_) {
        const std::size_t count = raw_.Read(mark, markSize_ - skipped);
        if (count == 0) {
            break;
        }
        skipped += count;
    }
    carry_.clear();
    highSurrogate_ = 0;
    ready_.clear();
    readyAt_ = 0;
    ended_ = false;
}

bool Utf16Source::Decode() {
    if (ended_) {
        return false;
    }
    // The raw bytes go behind the odd byte left over, in a buffer kept from
    // one chunk to the next.
    std::string& bytes = chunk_;
    bytes.resize(carry_.size() + kChunk);
    bytes.replace(0, carry_.size(), carry_);
    // The new bytes go after the carried byte, at the front of the buffer.
    const std::size_t count = raw_.Read(&bytes[carry_.size()], kChunk);
    bytes.resize(carry_.size() + count);
    carry_.clear();
    ready_.clear();
    readyAt_ = 0;
    if (count == 0) {
        ended_ = true;
        // A lone high surrogate or an odd byte at the very end.
        if (highSurrogate_ != 0 || !bytes.empty()) {
            AppendUtf8(ready_, kReplacement);
        }
        highSurrogate_ = 0;
        // At the end, true only once, and only when a replacement was produced; later calls return
        // false.
        return !ready_.empty();
    }
    std::size_t at = 0;
    for (; at + 1 < bytes.size(); at += 2) {
        const unsigned a = static_cast<unsigned char>(bytes[at]);
        const unsigned b = static_cast<unsigned char>(bytes[at + 1]);
        // Little-endian bytes 41 00 give 0x0041.
        const char32_t unit = bigEndian_ ? (a << 8 | b) : (b << 8 | a);
        if (highSurrogate_ != 0) {
            const char32_t high = highSurrogate_;
            highSurrogate_ = 0;
            if (unit >= 0xDC00 && unit <= 0xDFFF) {
                // D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                AppendUtf8(ready_, 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
                continue;
            }
            // A high surrogate with no low one after it is replaced, and the current unit is then
            // handled as usual.
            AppendUtf8(ready_, kReplacement);
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            highSurrogate_ = unit;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            AppendUtf8(ready_, kReplacement);
        } else {
            AppendUtf8(ready_, unit);
        }
    }
    // At most one byte is left over.
    carry_.assign(bytes, at, std::string::npos);
    return true;
}

std::size_t Utf16Source::Read(char* out, std::size_t size) {
    // A loop, because a chunk can give nothing ready, for example one that holds only a high
    // surrogate.
    while (readyAt_ == ready_.size()) {
        if (!Decode()) {
            return 0;
        }
    }
    const std::size_t count = std::min(size, ready_.size() - readyAt_);
    std::memcpy(out, ready_.data() + readyAt_, count);
    readyAt_ += count;
    return count;
}

} // namespace stats::logs
