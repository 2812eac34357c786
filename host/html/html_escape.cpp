#include "host/html/html_escape.h"

#include "host/logs/cp1251.h"

namespace stats {

namespace {

// Whether a byte goes into HTML as it is: no markup character and no
// control character but the white space ones.
constexpr bool PassesAsIs(char c) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
    case '&':
    case '<':
    case '>':
    case '"':
    case '\'':
        return false;
    default:
        return (byte >= 0x20 || c == '\t' || c == '\n' || c == '\r') && byte != 0x7F;
    }
}

} // namespace

std::string Html(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    // The runs of bytes that pass as they are, whole: nearly all of a page.
    for (std::size_t at = 0; at < utf8.size();) {
        std::size_t end = at;
        while (end < utf8.size() && PassesAsIs(utf8[end])) {
            ++end;
        }
        out.append(utf8.data() + at, end - at);
        if (end == utf8.size()) {
            break;
        }
        switch (utf8[end]) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += "\xEF\xBF\xBD";
        }
        at = end + 1;
    }
    return out;
}

std::string HtmlCp1251(std::string_view text) {
    return Html(logs::Utf8FromCp1251(text));
}

} // namespace stats
