// A UTF-16 file (either byte order, after its byte-order mark) read as
// UTF-8, so that the readers see the same bytes as for a UTF-8 file.
#pragma once

#include <string>

#include "host/logs/byte_source.h"
#include "host/logs/text_encoding.h"

namespace stats::logs {

class Utf16Source : public ByteSource {
  public:
    // `encoding` is kUtf16Le or kUtf16Be; `markSize` bytes are skipped at the
    // start of `raw`.
    Utf16Source(ByteSource& raw, TextEncoding encoding, std::size_t markSize);
    std::size_t Read(char* out, std::size_t size) override;
    void Rewind() override;

  private:
    bool Decode(); // converts the next chunk of raw bytes into ready_; false at the end

    ByteSource& raw_;
    bool bigEndian_;
    std::size_t markSize_;
    std::string chunk_; // raw bytes being decoded, kept from one chunk to the next
    std::string carry_; // an odd byte left from the last chunk
    char32_t highSurrogate_ = 0;
    std::string ready_; // decoded, not yet read
    std::size_t readyAt_ = 0;
    bool ended_ = false;
};

} // namespace stats::logs
