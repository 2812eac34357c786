/*
 * Decides from a request's head alone whether to refuse it before its body is read, each refusal
 * carrying an English text, a message key for the reader's language and the argument that key
 * quotes. CheckRequest runs the header-line and address checks first and the declared-length check
 * second, so a request that fails both is refused for its head. The length limit is MaxBodyBytes,
 * which is the log's own limit plus the form allowance. SizeText formats byte counts for these
 * refusals.
 */
#include "host/robot/web/request_limits.h"

namespace stats::robot::web {
namespace {

// Accepts only absolute paths with no ".." anywhere, no control byte, no DEL and no backslash;
// bytes from 0x80 up pass, so UTF-8 in a path is allowed.
bool SafeAddress(std::string_view path) {
    if (path.empty() || path.front() != '/' || path.find("..") != std::string_view::npos) {
        return false;
    }
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '\\') {
            return false;
        }
    }
    return true;
}

} // namespace

std::size_t MaxBodyBytes(const RequestLimits& limits) {
    // With the defaults this is 2 MiB + 64 KiB = 2,162,688 bytes, so a declared length a little
    // over 2 MiB passes here and the log's own size is checked once the form is parsed.
    return limits.maxLogBytes + kFormAllowance;
}

std::optional<Refusal> CheckRequestHead(const RequestShape& request, const RequestLimits& limits) {
    if (request.headerLines > limits.maxHeaderLines) {
        return Refusal{
            431, "Too many header lines (at most " + std::to_string(limits.maxHeaderLines) + ").",
            Msg::kTooManyHeaderLines, std::to_string(limits.maxHeaderLines)};
    }
    if (!SafeAddress(request.path)) {
        return Refusal{400, "This address names nothing the robot serves.", Msg::kBadAddress, {}};
    }
    return std::nullopt;
}

std::optional<Refusal> CheckRequestLength(const RequestShape& request,
                                          const RequestLimits& limits) {
    if (!request.hasContentLength) {
        return std::nullopt;
    }
    const std::string_view length = request.contentLength;
    // At most 18 digits keeps stoull below 10^18, far under the 64-bit limit, so it cannot throw
    // on overflow; signs, spaces and an empty value fail the digit test.
    if (length.empty() || length.size() > 18 ||
        length.find_first_not_of("0123456789") != std::string_view::npos) {
        return Refusal{400, "The Content-Length is not a number.", Msg::kBadLength, {}};
    }
    if (std::stoull(std::string(length)) > MaxBodyBytes(limits)) {
        // The text quotes maxLogBytes, the limit the reader knows, not MaxBodyBytes, the limit the
        // check actually applies.
        return Refusal{413,
                       "The log is larger than the limit of " + SizeText(limits.maxLogBytes) + ".",
                       Msg::kLogTooLarge, SizeText(limits.maxLogBytes)};
    }
    return std::nullopt;
}

std::optional<Refusal> CheckRequest(const RequestShape& request, const RequestLimits& limits) {
    if (std::optional<Refusal> refusal = CheckRequestHead(request, limits)) {
        return refusal;
    }
    return CheckRequestLength(request, limits);
}

std::string SizeText(std::size_t bytes) {
    // Picks the largest unit that divides exactly: 2,097,152 gives "2 MiB", 524,288 gives "512
    // KiB", 1,536 gives "1536 bytes" and 0 gives "0 bytes".
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0) {
        return std::to_string(bytes / (1024 * 1024)) + " MiB";
    }
    if (bytes >= 1024 && bytes % 1024 == 0) {
        return std::to_string(bytes / 1024) + " KiB";
    }
    return std::to_string(bytes) + " bytes";
}

} // namespace stats::robot::web
