// What the server refuses before it reads a request's body: too many header
// lines, an address that could name a path, a body declared over the limit.
// A request with neither Content-Length nor chunks has an empty body (HTTP/1.1's
// framing); a chunked body is read up to the limit.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "host/robot/outputs/messages.h"

namespace stats::robot::web {

struct RequestLimits {
    std::size_t maxLogBytes = 2 * 1024 * 1024;
    std::size_t maxHeaderLines = 100;
};

// A multipart form wraps the log in boundaries and field headers; this much
// more is allowed for them, the log itself held to maxLogBytes.
constexpr std::size_t kFormAllowance = 64 * 1024;

// The largest body the server reads at all.
std::size_t MaxBodyBytes(const RequestLimits& limits);

// The parts of a request the checks look at, as received.
struct RequestShape {
    std::string_view method;
    std::string_view path; // percent-decoded
    std::size_t headerLines = 0;
    bool hasContentLength = false;
    std::string_view contentLength;
    std::string_view transferEncoding; // empty when none
};

struct Refusal {
    int status = 400;
    std::string message;               // in English, for the tests and the log
    Msg what = Msg::kStatusBadRequest; // the same in the reader's language
    std::string argument;              // what `what` quotes
};

// The refusal of the request's line and headers alone, or none.
std::optional<Refusal> CheckRequestHead(const RequestShape& request, const RequestLimits& limits);

// The refusal of the body's declared length, or none.
std::optional<Refusal> CheckRequestLength(const RequestShape& request, const RequestLimits& limits);

// Both, the head first.
std::optional<Refusal> CheckRequest(const RequestShape& request, const RequestLimits& limits);

// "2 MiB", "512 KiB", "100 bytes".
std::string SizeText(std::size_t bytes);

} // namespace stats::robot::web
