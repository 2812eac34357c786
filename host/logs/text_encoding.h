// The text encodings loggers write, and the conversions the readers need:
// every text to UTF-8 as written, and the host's texts to Windows-1251.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace stats::logs {

enum class TextEncoding { kUtf8, kCp1251, kUtf16Le, kUtf16Be };

// "UTF-8", "Windows-1251", "UTF-16LE", "UTF-16BE".
const char* EncodingName(TextEncoding encoding);

// The encoding a byte-order mark at the start of `bytes` names, with the
// mark's size; false when there is none.
bool ByteOrderMark(std::string_view bytes, TextEncoding& encoding, std::size_t& size);

// Watches a text go by in pieces: is it valid UTF-8, and does it hold any
// byte beyond ASCII? A sequence may be split between pieces.
class Utf8Check {
  public:
    void Take(std::string_view piece);
    // After the last piece.
    bool Valid() const { return valid_ && pending_ == 0; }
    bool AnyNonAscii() const { return nonAscii_; }

  private:
    bool valid_ = true;
    bool nonAscii_ = false;
    int pending_ = 0;        // continuation bytes still due
    unsigned lowest_ = 0x80; // the lowest allowed value of the next continuation byte
    unsigned highest_ = 0xBF;
};

// Whether a whole text is valid UTF-8 (no overlong forms, surrogates or
// code points past U+10FFFF). ASCII runs are passed over eight bytes at a
// time and the first invalid byte ends the look.
bool IsUtf8(std::string_view text);

// The length of the text's leading run of ASCII bytes (the text's size when
// it is all ASCII), found eight bytes at a time.
std::size_t AsciiPrefix(std::string_view text);

// A text of a log read in `encoding` (UTF-16 logs are read as UTF-8, see
// Utf16Source) as UTF-8: Windows-1251 is converted, and anything that is not
// valid UTF-8 becomes U+FFFD.
std::string Utf8Text(std::string_view text, TextEncoding encoding);

// A UTF-8 text in Windows-1251, each character that code page cannot hold
// (and each byte that is not valid UTF-8) written '?' and counted in
// `replaced`.
std::string Cp1251FromUtf8(std::string_view utf8, std::size_t& replaced);

// Appends the code point as UTF-8.
void AppendUtf8(std::string& out, char32_t c);

} // namespace stats::logs
