// The log inside an upload's body: a multipart form's field, a urlencoded
// form's field, or the body itself.
#pragma once

#include <string>
#include <string_view>

namespace stats::robot::web {

struct UploadedLog {
    std::string bytes;
    std::string sourceName; // the file's name, "pasted", "upload" or "form"
};

// A multipart form's "log" file when it is not empty, else its "text"; a
// body that starts with "log=" or "text=" decoded as a urlencoded form (a
// raw Cabrillo log never starts so, and decoding one would turn its '+'
// into blanks); any other body is the log as sent, whatever its type.
UploadedLog LogOfUpload(std::string_view contentType, std::string_view body);

// A urlencoded form's value: '+' a blank, %XX a byte.
std::string FormDecoded(std::string_view text);

} // namespace stats::robot::web
