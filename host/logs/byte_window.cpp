/*
 * Keeps bytes read in 64 KiB chunks in buffer_, addressed by absolute offsets through start_;
 * bytes_ views either that buffer or an in-memory source's own bytes. Has calls Fill only past the
 * end, and View and Find read through Has. Forget raises the point below which Fill may erase
 * bytes.
 */
#include "host/logs/byte_window.h"

#include <algorithm>
#include <cstring>

namespace stats::logs {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

} // namespace

bool ByteWindow::Fill(std::size_t at) {
    // Dropping the forgotten bytes only now and then keeps the moves cheap.
    if (forgotten_ > start_ && forgotten_ - start_ >= buffer_.size() / 2 && !buffer_.empty()) {
        buffer_.erase(0, forgotten_ - start_);
        bytes_ = buffer_;
        start_ = forgotten_;
    }
    while (!ended_ && at >= end()) {
        const std::size_t size = buffer_.size();
        buffer_.resize(size + kChunk);
        const std::size_t count = source_.Read(&buffer_[size], kChunk);
        buffer_.resize(size + count);
        bytes_ = buffer_;
        ended_ = count == 0;
    }
    return at < end();
}

std::string_view ByteWindow::View(std::size_t from, std::size_t to) {
    if (to > from) {
        Has(to - 1);
    }
    to = std::min(to, end());
    if (to <= from) {
        return std::string_view();
    }
    return bytes_.substr(from - start_, to - from);
}

// Each pass scans only the bytes already held, then Has reads more and the scan resumes at the old
// end, so no byte is scanned twice.
std::size_t ByteWindow::Find(char c, std::size_t from) {
    for (std::size_t at = from; Has(at); at = end()) {
        const char* begin = bytes_.data() + (at - start_);
        const void* found = std::memchr(begin, c, end() - at);
        if (found != nullptr) {
            return at + static_cast<std::size_t>(static_cast<const char*>(found) - begin);
        }
    }
    return npos;
}

void ByteWindow::Forget(std::size_t at) {
    forgotten_ = std::max(forgotten_, at);
}

} // namespace stats::logs
