// Files the module writes, behind a seam so that tests can make them fail.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace stats {

struct FileCloser {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};
// An open C stream, closed when the handle goes; empty when the open failed.
// A writer that needs to know whether its last bytes reached the file closes
// it itself through release().
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Writes the whole text; false when any byte did not go out.
inline bool WriteAll(std::FILE* stream, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

class FileSystem {
  public:
    virtual ~FileSystem() = default;
    // fopen() of a relative name in the current directory; empty on failure.
    virtual FileHandle Open(const std::string& name, const char* mode) = 0;
    // Puts `from` in the place of `to`, replacing it; false on failure.
    virtual bool Replace(const std::string& from, const std::string& to) = 0;
    virtual void Remove(const std::string& name) = 0;
};

// The C library's files; Replace is the platform's own.
class StdioFileSystem : public FileSystem {
  public:
    FileHandle Open(const std::string& name, const char* mode) override {
        return FileHandle(std::fopen(name.c_str(), mode));
    }
    void Remove(const std::string& name) override { std::remove(name.c_str()); }
};

} // namespace stats
