/*
 * Makes a participant's bytes fit to show and picks the reader's language. Bytes that are not
 * UTF-8 are read as Windows-1251, and HtmlText escapes that result. ReaderLanguage looks at the
 * query first, then the cookie, then Accept-Language, and falls back to Russian. LogSafe escapes
 * and cuts bytes for the request log.
 */
#include "host/robot/web/web_text.h"

#include <cstdio>
#include <cstdlib>

#include "host/html/html_escape.h"
#include "host/logs/cp1251.h"
#include "host/logs/text_encoding.h"
#include "host/robot/web/http_message.h"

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

namespace {

// The value of `name` in "a=1<sep>b=2"; none when absent.
std::optional<std::string_view> ValueOf(std::string_view list, char separator,
                                        std::string_view name) {
    // Items without '=' are skipped, names match case for case, the first match wins, and "lang="
    // yields an empty value.
    while (!list.empty()) {
        const std::size_t end = list.find(separator);
        const std::string_view item = TrimOptionalWhiteSpace(list.substr(0, end));
        const std::size_t equals = item.find('=');
        if (equals != std::string_view::npos &&
            TrimOptionalWhiteSpace(item.substr(0, equals)) == name) {
            return TrimOptionalWhiteSpace(item.substr(equals + 1));
        }
        if (end == std::string_view::npos) {
            break;
        }
        list.remove_prefix(end + 1);
    }
    return std::nullopt;
}

std::optional<Lang> LangOfTag(std::string_view tag) {
    // The primary subtag: "en-GB" gives "en"; "*" or "eng" has the wrong length and gives none.
    const std::string_view primary = tag.substr(0, tag.find('-'));
    if (primary.size() != 2) {
        return std::nullopt;
    }
    // Or-ing with 0x20 lowercases ASCII letters, so "EN-gb" matches "en".
    const char code[2] = {static_cast<char>(primary[0] | 0x20),
                          static_cast<char>(primary[1] | 0x20)};
    return LangOfCode(std::string_view(code, 2));
}

} // namespace

std::optional<Lang> AskedLanguage(std::string_view target) {
    const std::size_t mark = target.find('?');
    if (mark == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<std::string_view> code = ValueOf(target.substr(mark + 1), '&', "lang");
    // A code that is not recognized counts the same as no lang= at all.
    return code ? LangOfCode(*code) : std::nullopt;
}

Lang ReaderLanguage(std::string_view target, std::string_view cookie,
                    std::string_view acceptLanguage) {
    if (const std::optional<Lang> asked = AskedLanguage(target)) {
        return *asked;
    }
    if (const std::optional<std::string_view> code = ValueOf(cookie, ';', "lang")) {
        if (const std::optional<Lang> lang = LangOfCode(*code)) {
            return *lang;
        }
    }
    // "en-GB,en;q=0.9,ru;q=0.8": the highest weight wins, the first of equals.
    std::optional<Lang> best;
    // Starting at 0 with a strict comparison means q=0 is never chosen and the first of equal
    // weights stays. In "en-GB,en;q=0.9,ru;q=0.8", en-GB has weight 1 and wins.
    double bestWeight = 0;
    while (!acceptLanguage.empty()) {
        const std::size_t end = acceptLanguage.find(',');
        const std::string_view item = acceptLanguage.substr(0, end);
        const std::size_t semicolon = item.find(';');
        const std::optional<Lang> lang =
            LangOfTag(TrimOptionalWhiteSpace(item.substr(0, semicolon)));
        double weight = 1;
        if (semicolon != std::string_view::npos) {
            if (const std::optional<std::string_view> q =
                    ValueOf(item.substr(semicolon + 1), ';', "q")) {
                // A q that does not parse gives 0, which drops the item.
                weight = std::atof(std::string(*q).c_str());
            }
        }
        if (lang && weight > bestWeight) {
            best = lang;
            bestWeight = weight;
        }
        if (end == std::string_view::npos) {
            break;
        }
        acceptLanguage.remove_prefix(end + 1);
    }
    return best.value_or(Lang::kRu);
}

std::string LogSafe(std::string_view bytes, std::size_t limit) {
    std::string out;
    for (const char c : bytes) {
        // The cut is checked before each byte, and an escaped byte adds four characters, so the
        // text can run up to three bytes past `limit` before "..." is added.
        if (out.size() >= limit) {
            out += "...";
            break;
        }
        const auto byte = static_cast<unsigned char>(c);
        // Space and backslash are escaped as well, so a literal "\x41" in the input cannot pass
        // for an escape in the log.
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
