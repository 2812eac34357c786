// A window on a byte source addressed by offsets from the start of the
// source: it reads on as far as asked and drops what the reader is done
// with, so a reader can look ahead through a record without holding the file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "host/logs/byte_source.h"

namespace stats::logs {

class ByteWindow {
  public:
    static constexpr std::size_t npos = std::string_view::npos;

    // A source whose bytes are in memory is read where they are.
    explicit ByteWindow(ByteSource& source) : source_(source) {
        if (const std::string_view* whole = source.Whole()) {
            bytes_ = *whole;
            ended_ = true;
        }
    }

    // True when the source has a byte at `at`, reading on as needed.
    bool Has(std::size_t at) { return at < end() || Fill(at); }
    // The byte at `at`; only after Has(at), and not before the forgotten part.
    char At(std::size_t at) const { return bytes_[at - start_]; }
    // The bytes from `from` to `to`, as far as the source has them.
    std::string_view View(std::size_t from, std::size_t to);
    // The offset of the first `c` from `from` on, or npos.
    std::size_t Find(char c, std::size_t from);
    // Nothing before `at` is asked for again.
    void Forget(std::size_t at);

  private:
    std::size_t end() const { return start_ + bytes_.size(); }
    bool Fill(std::size_t at);

    ByteSource& source_;
    std::string buffer_;     // the bytes read from the source, from start_ on
    std::string_view bytes_; // buffer_, or the source's own bytes
    std::size_t start_ = 0;  // the offset of bytes_[0]
    std::size_t forgotten_ = 0;
    bool ended_ = false;
};

} // namespace stats::logs
