/*
 * Pulls the log out of an upload's body in one of three shapes: a multipart form, a urlencoded
 * form or the raw body. LogOfUpload picks the shape. LogOfMultipart walks the parts with EachPart
 * and reads their names through Parameter, and LogOfUrlencoded splits fields on '&' and decodes
 * them; both prefer a "log" field to a "text" field. Parts hold views into the body, so the body
 * must outlive them until their content is copied into an UploadedLog.
 */
#include "host/robot/web/form_body.h"

#include <optional>

#include "host/robot/web/http_message.h"

namespace stats::robot::web {
namespace {

// ASCII only: any other byte, including a Windows-1251 or UTF-8 letter, passes unchanged.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (Lower(text[i]) != Lower(prefix[i])) {
            return false;
        }
    }
    return true;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = Lower(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// %XX becomes one byte only when two hex digits follow it: "a%2Fb+c" gives "a/b c" with
// plusIsBlank and "a/b+c" without, while "%zz" or a trailing "%4" stay as sent.
std::string Decoded(std::string_view text, bool plusIsBlank) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else if (c == '+' && plusIsBlank) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// A parameter of a header's value: boundary=... or name="...".
std::optional<std::string> Parameter(std::string_view value, std::string_view name) {
    std::size_t at = 0;
    // Only text right after a ';' is tried, so the media type or disposition is skipped and "name"
    // never matches inside "filename=".
    while ((at = value.find(';', at)) != std::string_view::npos) {
        ++at;
        while (at < value.size() && (value[at] == ' ' || value[at] == '\t')) {
            ++at;
        }
        // The name must be followed at once by '=', so "names=x" is passed over; the size check
        // keeps that index inside the value.
        if (!StartsWithNoCase(value.substr(at), name) || at + name.size() >= value.size() ||
            value[at + name.size()] != '=') {
            continue;
        }
        std::string_view rest = value.substr(at + name.size() + 1);
        // A quoted value ends at the next quote, or at the end if none closes it; an unquoted one
        // ends at ';', a blank or a tab.
        if (!rest.empty() && rest.front() == '"') {
            const std::size_t close = rest.find('"', 1);
            return std::string(
                rest.substr(1, close == std::string_view::npos ? rest.size() - 1 : close - 1));
        }
        return std::string(rest.substr(0, rest.find_first_of("; \t")));
    }
    return std::nullopt;
}

struct FormPart {
    std::string name;
    std::optional<std::string> filename;
    std::string_view content;
};

// Calls `part` for every part of a multipart body; stops at the closing
// boundary or where the body is cut short.
template <typename OnPart>
void EachPart(std::string_view body, const std::string& boundary, OnPart part) {
    const std::string delimiter = "--" + boundary;
    std::size_t at = body.find(delimiter);
    while (at != std::string_view::npos) {
        at += delimiter.size();
        // "--" right after a delimiter closes the body; anything before the first delimiter was
        // skipped by the first find.
        if (body.substr(at, 2) == "--") {
            return;
        }
        const std::size_t headersEnd = body.find("\r\n\r\n", at);
        if (headersEnd == std::string_view::npos) {
            return;
        }
        // Content stops before the CRLF that precedes the next delimiter; a part with no later
        // delimiter is dropped.
        const std::size_t next = body.find("\r\n" + delimiter, headersEnd + 4);
        if (next == std::string_view::npos) {
            return;
        }
        FormPart form;
        form.content = body.substr(headersEnd + 4, next - headersEnd - 4);
        std::string_view headers = body.substr(at, headersEnd - at);
        // The first header line is the empty rest of the delimiter's line; if several
        // Content-Disposition lines appear, the last one wins.
        while (!headers.empty()) {
            const std::size_t eol = headers.find("\r\n");
            const std::string_view line = headers.substr(0, eol);
            if (StartsWithNoCase(line, "content-disposition:")) {
                form.name = Parameter(line, "name").value_or("");
                form.filename = Parameter(line, "filename");
            }
            headers = eol == std::string_view::npos ? std::string_view() : headers.substr(eol + 2);
        }
        part(form);
        // Steps past the CRLF onto the next delimiter: after "QSO\r\n--B--", at lands on "--B",
        // then finds "--" and returns.
        at = next + 2;
    }
}

UploadedLog LogOfMultipart(std::string_view contentType, std::string_view body) {
    const std::optional<std::string> boundary = Parameter(contentType, "boundary");
    std::optional<UploadedLog> file;
    std::optional<UploadedLog> text;
    if (boundary && !boundary->empty()) {
        EachPart(body, *boundary, [&](const FormPart& part) {
            // The first non-empty "log" part is kept over any "text" part, whatever their order;
            // the first "text" part counts even when empty.
            if (part.name == "log" && !file && !part.content.empty()) {
                const std::string name = part.filename.value_or("");
                file = UploadedLog{std::string(part.content), name.empty() ? "log" : name};
            } else if (part.name == "text" && !text) {
                text = UploadedLog{std::string(part.content), "pasted"};
            }
        });
    }
    if (file) {
        return *file;
    }
    if (text) {
        return *text;
    }
    // No boundary, or neither field, gives empty bytes named "form".
    return {std::string(), "form"};
}

// Names are decoded before comparing, and a field without '=' has an empty value; the name is
// always "log", as this form carries no file name.
UploadedLog LogOfUrlencoded(std::string_view body) {
    std::optional<UploadedLog> log;
    std::optional<UploadedLog> text;
    while (!body.empty()) {
        const std::size_t amp = body.find('&');
        const std::string_view field = body.substr(0, amp);
        const std::size_t equals = field.find('=');
        const std::string name = FormDecoded(field.substr(0, equals));
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view() : field.substr(equals + 1);
        if (name == "log" && !log && !value.empty()) {
            log = UploadedLog{FormDecoded(value), "log"};
        } else if (name == "text" && !text) {
            text = UploadedLog{FormDecoded(value), "pasted"};
        }
        body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
    }
    if (log) {
        return *log;
    }
    if (text) {
        return *text;
    }
    return {std::string(), "form"};
}

} // namespace

std::string FormDecoded(std::string_view text) {
    return Decoded(text, true);
}

std::string PercentDecoded(std::string_view text) {
    return Decoded(text, false);
}

// The urlencoded shape is told by the body's first bytes, not its type, so a urlencoded body whose
// first field has another name is returned as sent, named "upload".
UploadedLog LogOfUpload(std::string_view contentType, std::string_view body) {
    if (StartsWithNoCase(contentType, "multipart/form-data")) {
        return LogOfMultipart(contentType, body);
    }
    if (body.substr(0, 4) == "log=" || body.substr(0, 5) == "text=") {
        return LogOfUrlencoded(body);
    }
    return {std::string(body), "upload"};
}

} // namespace stats::robot::web
