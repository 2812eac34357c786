/*
 * Names what a file's first bytes are when they are no text. It tries the signature table in
 * order, then an HTML opening in any letter case after leading blanks, then a count of NUL and
 * control bytes. An empty result means the bytes pass for plain text, and the caller goes on to
 * read them as a log.
 */
#include "host/logs/content_kind.h"

#include <cstddef>

namespace stats::logs {
namespace {

// A leading byte string and the words that name the content it marks. The magic is a string_view,
// so a signature can hold a NUL when it is given with its length.
struct Signature {
    std::string_view magic;
    const char* kind;
};

// What people send by mistake instead of a log.
constexpr Signature kSignatures[] = {
    {"PK\x03\x04", "a ZIP archive (unpack the log first)"},
    {"PK\x05\x06", "an empty ZIP archive"},
    {"%PDF", "a PDF document"},
    {"\x1F\x8B", "a gzip archive (unpack the log first)"},
    {"Rar!", "a RAR archive (unpack the log first)"},
    {"7z\xBC\xAF\x27\x1C", "a 7-Zip archive (unpack the log first)"},
    {"{\\rtf", "an RTF document (save the log as plain text)"},
    {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", "an old Office document (save the log as plain text)"},
    {std::string_view("SQLite format 3\0", 16), "an SQLite database"},
    {"\x89PNG", "a PNG picture"},
    {"\xFF\xD8\xFF", "a JPEG picture"},
    {"GIF8", "a GIF picture"},
    {"MZ", "a Windows program"},
    {"\x7F"
     "ELF",
     "a program"},
};

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only the text side is lowered, so `prefix` must already be lower case. For example, "<HTML>"
// matches "<html".
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (Lower(text[i]) != prefix[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string ContentKind(std::string_view start) {
    if (start.empty()) {
        return "an empty file";
    }
    for (const Signature& signature : kSignatures) {
        // The first matching signature wins. substr cuts the start to the magic's size, so a start
        // shorter than a magic never matches it.
        if (start.substr(0, signature.magic.size()) == signature.magic) {
            return signature.kind;
        }
    }
    std::size_t at = 0;
    while (at < start.size() &&
           (start[at] == ' ' || start[at] == '\t' || start[at] == '\r' || start[at] == '\n')) {
        ++at;
    }
    const std::string_view text = start.substr(at);
    if (StartsWithNoCase(text, "<!doctype html") || StartsWithNoCase(text, "<html")) {
        return "a web page (save the log itself, not the page)";
    }
    // Text has no NUL and few other control bytes; a UTF-16 file without its
    // byte-order mark lands here too.
    std::size_t control = 0;
    // Scans the whole start, leading blanks included. A single NUL decides for binary data at
    // once.
    for (const char c : start) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b == 0) {
            return "binary data";
        }
        if (b < 0x20 && b != '\t' && b != '\r' && b != '\n' && b != '\f' && b != 0x1A) {
            ++control;
        }
    }
    // The file counts as binary when more than a tenth of its bytes are other control bytes. Of
    // 100 bytes, 11 such bytes give 110 > 100, binary; 10 give 100, text. Tab, CR, LF, form feed
    // and 0x1A never count.
    return control * 10 > start.size() ? "binary data" : std::string();
}

} // namespace stats::logs
