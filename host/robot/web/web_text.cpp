#include "host/robot/web/web_text.h"

#include <cstdio>

#include "host/html/html_escape.h"
#include "host/logs/cp1251.h"
#include "host/logs/text_encoding.h"

namespace stats::robot::web {

std::string Utf8Text(std::string_view bytes) {
    if (logs::IsUtf8(bytes)) {
        return std::string(bytes);
    }
    return logs::Utf8FromCp1251(bytes);
}

std::string HtmlText(std::string_view bytes) {
    return Html(Utf8Text(bytes));
}

std::string LogSafe(std::string_view bytes, std::size_t limit) {
    std::string out;
    for (const char c : bytes) {
        if (out.size() >= limit) {
            out += "...";
            break;
        }
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x21 && byte < 0x7F && c != '\\') {
            out += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        }
    }
    return out;
}

} // namespace stats::robot::web
