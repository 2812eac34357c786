/*
 * UTF-8 validation and conversion for the log readers. DecodeUtf8 decodes one sequence and serves
 * IsUtf8, Utf8Text and Cp1251FromUtf8, while Utf8Check makes the same checks byte by byte and
 * keeps its state between pieces. AsciiPrefix passes over ASCII runs eight bytes at a time.
 * Invalid bytes become U+FFFD in UTF-8 output and '?' in Windows-1251 output.
 */
#include "host/logs/text_encoding.h"

#include <cstdint>
#include <cstring>

#include "host/logs/cp1251.h"

namespace stats::logs {
namespace {

// Decodes the UTF-8 sequence at `at`; false, with `at` one byte on, for an
// invalid one.
bool DecodeUtf8(std::string_view text, std::size_t& at, char32_t& c) {
    // The caller must have at < text.size().
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    int more = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead < 0x80) {
        c = lead;
        ++at;
        return true;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2;
        c = lead & 0x0F;
        // E0 80 80, an overlong form of U+0000, fails here because its first continuation byte is
        // below 0xA0.
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3;
        c = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing beyond U+10FFFF
    } else {
        ++at;
        return false;
    }
    // A sequence cut short by the end of the text fails.
    if (text.size() - at <= static_cast<std::size_t>(more)) {
        ++at;
        return false;
    }
    for (int i = 1; i <= more; ++i) {
        const unsigned char b = static_cast<unsigned char>(text[at + i]);
        if (b < low || b > high) {
            // Only the lead byte is skipped, so the following byte is looked at again as a
            // possible lead.
            ++at;
            return false;
        }
        // The narrower range applies to the first continuation byte only.
        low = 0x80;
        high = 0xBF;
        c = (c << 6) | (b & 0x3F);
    }
    at += static_cast<std::size_t>(more) + 1;
    return true;
}

} // namespace

const char* EncodingName(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::kUtf8:
        return "UTF-8";
    case TextEncoding::kCp1251:
        return "Windows-1251";
    case TextEncoding::kUtf16Le:
        return "UTF-16LE";
    case TextEncoding::kUtf16Be:
        // Falls out of the switch, so every path returns a name.
        break;
    }
    return "UTF-16BE";
}

bool ByteOrderMark(std::string_view bytes, TextEncoding& encoding, std::size_t& size) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        encoding = TextEncoding::kUtf8;
        size = 3;
        return true;
    }
    if (bytes.substr(0, 2) == "\xFF\xFE") {
        encoding = TextEncoding::kUtf16Le;
        size = 2;
        return true;
    }
    if (bytes.substr(0, 2) == "\xFE\xFF") {
        encoding = TextEncoding::kUtf16Be;
        size = 2;
        return true;
    }
    return false;
}

std::size_t AsciiPrefix(std::string_view text) {
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, sizeof word);
        // The mask tests the high bit of each of the eight bytes, whatever the byte order; memcpy
        // reads the word without alignment. The byte loop below then finds the exact end of the
        // run.
        if ((word & 0x8080808080808080u) != 0) {
            break;
        }
    }
    while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80) {
        ++at;
    }
    return at;
}

bool IsUtf8(std::string_view text) {
    for (std::size_t at = AsciiPrefix(text); at < text.size();) {
        char32_t c = 0;
        if (!DecodeUtf8(text, at, c)) {
            return false;
        }
        if (c < 0x80) {
            // A decoded ASCII character starts a run that is passed over in bulk.
            at += AsciiPrefix(text.substr(at));
        }
    }
    return true;
}

void Utf8Check::Take(std::string_view piece) {
    // An invalid sequence has a byte beyond ASCII: nothing more to learn.
    if (!valid_) {
        return;
    }
    for (std::size_t at = 0; at < piece.size(); ++at) {
        const unsigned b = static_cast<unsigned char>(piece[at]);
        if (b >= 0x80) {
            nonAscii_ = true;
        }
        // A sequence begun in an earlier piece is finished here.
        if (pending_ > 0) {
            if (b < lowest_ || b > highest_) {
                valid_ = false;
                return;
            }
            --pending_;
            lowest_ = 0x80;
            highest_ = 0xBF;
            continue;
        }
        if (b < 0x80) {
            // The rest of an ASCII run at once.
            at += AsciiPrefix(piece.substr(at + 1));
            continue;
        }
        if (b >= 0xC2 && b <= 0xDF) {
            pending_ = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            pending_ = 2;
            lowest_ = b == 0xE0 ? 0xA0 : 0x80;
            highest_ = b == 0xED ? 0x9F : 0xBF;
        } else if (b >= 0xF0 && b <= 0xF4) {
            pending_ = 3;
            lowest_ = b == 0xF0 ? 0x90 : 0x80;
            highest_ = b == 0xF4 ? 0x8F : 0xBF;
        } else {
            valid_ = false;
            return;
        }
    }
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Utf8Text(std::string_view text, TextEncoding encoding) {
    if (encoding == TextEncoding::kCp1251) {
        return Utf8FromCp1251(text);
    }
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        // ASCII runs and valid sequences as they are; each invalid byte
        // U+FFFD.
        const std::size_t ascii = AsciiPrefix(text.substr(at));
        out.append(text.data() + at, ascii);
        at += ascii;
        if (at == text.size()) {
            break;
        }
        const std::size_t from = at;
        char32_t c = 0;
        if (DecodeUtf8(text, at, c)) {
            // A valid sequence is copied from the input, not encoded again.
            out.append(text.data() + from, at - from);
        } else {
            AppendUtf8(out, char32_t{0xFFFD});
        }
    }
    return out;
}

std::string Cp1251FromUtf8(std::string_view utf8, std::size_t& replaced) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t c = 0;
        char byte = 0;
        if (DecodeUtf8(utf8, at, c) && Cp1251Byte(c, byte)) {
            out += byte;
        } else {
            out += '?';
            // Each invalid byte counts once; `replaced` is never reset, so callers can total it
            // over several texts.
            ++replaced;
        }
    }
    return out;
}

} // namespace stats::logs
