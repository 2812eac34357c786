#include "host/logs/cp1251.h"

#include <array>

#include "host/logs/text_encoding.h"

namespace stats::logs {
namespace {

// The characters of bytes 0x80 to 0xBF; 0xC0 to 0xFF are U+0410 to U+044F
// (А to я) in order.
constexpr char16_t kUpperHalf[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
};

} // namespace

std::string Utf8FromCp1251(std::string_view text) {
    // The upper half's characters in UTF-8, made once: two or three bytes
    // each, the count in the fourth.
    static const auto kUtf8OfUpperHalf = [] {
        std::array<std::array<char, 4>, 128> table{};
        for (unsigned b = 0x80; b <= 0xFF; ++b) {
            std::string utf8;
            AppendUtf8(utf8, b < 0xC0 ? char32_t{kUpperHalf[b - 0x80]}
                                      : static_cast<char32_t>(0x0410 + (b - 0xC0)));
            std::array<char, 4>& row = table[b - 0x80];
            utf8.copy(row.data(), utf8.size());
            row[3] = static_cast<char>(utf8.size());
        }
        return table;
    }();
    std::string out;
    out.reserve(text.size() * 2);
    for (std::size_t at = 0; at < text.size();) {
        // ASCII runs whole: most of a log is ASCII, its header texts aside.
        const std::size_t ascii = AsciiPrefix(text.substr(at));
        out.append(text.data() + at, ascii);
        at += ascii;
        for (; at < text.size() && static_cast<unsigned char>(text[at]) >= 0x80; ++at) {
            const std::array<char, 4>& row =
                kUtf8OfUpperHalf[static_cast<unsigned char>(text[at]) - 0x80];
            out.append(row.data(), static_cast<std::size_t>(row[3]));
        }
    }
    return out;
}

bool Cp1251Byte(char32_t c, char& byte) {
    if (c < 0x80) {
        byte = static_cast<char>(c);
        return true;
    }
    if (c >= 0x0410 && c <= 0x044F) {
        byte = static_cast<char>(0xC0 + (c - 0x0410));
        return true;
    }
    for (unsigned i = 0; i < 64; ++i) {
        if (kUpperHalf[i] == c && c != 0xFFFD) {
            byte = static_cast<char>(0x80 + i);
            return true;
        }
    }
    return false;
}

} // namespace stats::logs
