// Where a log's bytes come from: a file read in chunks, so that a log of a
// million QSOs never has to be held whole, or bytes already in memory.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace stats::logs {

class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // Up to `size` bytes into `out`; 0 only at the end. Throws LogError when
    // the system fails to read.
    virtual std::size_t Read(char* out, std::size_t size) = 0;
    // Back to the first byte, for a second pass.
    virtual void Rewind() = 0;
    // All of the bytes, when they are in memory already (a reader then reads
    // them where they are); null otherwise.
    virtual const std::string_view* Whole() const { return nullptr; }
};

// The bytes must outlive the source.
class MemorySource : public ByteSource {
  public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    std::size_t Read(char* out, std::size_t size) override;
    void Rewind() override { at_ = 0; }
    const std::string_view* Whole() const override { return &bytes_; }

  private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

class FileSource : public ByteSource {
  public:
    // Throws LogError telling a missing file, a folder, a file that may not
    // be read and any other failure apart.
    explicit FileSource(const std::string& path);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    std::size_t Read(char* out, std::size_t size) override;
    void Rewind() override;

  private:
    std::string path_;
    std::FILE* file_ = nullptr;
};

} // namespace stats::logs
