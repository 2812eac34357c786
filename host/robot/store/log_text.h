// A submitted log's text as the player's readers decode a file: UTF-16 in
// either byte order after its byte-order mark, UTF-8 when the bytes are
// valid UTF-8, else the Windows-1251 the module writes. Reading, refusing
// and the reports all start from this one text, so that every log the
// player reads the robot reads, and the reports quote its lines as read.
#pragma once

#include <string>
#include <string_view>

namespace stats::robot {

struct LogText {
    std::string utf8;    // the whole text in UTF-8, without a byte-order mark
    bool marked = false; // a byte-order mark named the encoding
};

LogText DecodeLogText(std::string_view rawBytes);
// The same without a copy where none is needed: a view of `rawBytes` when
// they are UTF-8 already (the usual log), else of `storage`, which then
// holds the decoded text.
std::string_view DecodeLogText(std::string_view rawBytes, std::string& storage, bool& marked);

} // namespace stats::robot
