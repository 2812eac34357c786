// The files of one side of a side-by-side run, each side in a folder of its
// own: the module's in the current folder, as the host runs it, the
// reference model's in another, through a file system that names it.
#pragma once

#include <string>

#include "tests/differential/side_by_side.h"
#include "tests/support/fake_platform.h"

namespace stats::fuzzing {

// Real files below `folder`, with the fakes' failing opens and replaces.
class FolderFileSystem : public testing::PosixFileSystem {
  public:
    explicit FolderFileSystem(const std::string& folder) : prefix_(folder + "/") {}
    FileHandle Open(const std::string& name, const char* mode) override {
        return PosixFileSystem::Open(prefix_ + name, mode);
    }
    bool Replace(const std::string& from, const std::string& to) override {
        return PosixFileSystem::Replace(prefix_ + from, prefix_ + to);
    }
    void Remove(const std::string& name) override { PosixFileSystem::Remove(prefix_ + name); }

  private:
    std::string prefix_;
};

// Every regular file directly in the folder, by name; folders are left out.
testing::FileContents ReadFolder(const std::string& folder);
// The bytes of one file; `exists` tells whether it is a regular file.
std::string ReadFile(const std::string& name, bool* exists = nullptr);
bool IsFolder(const std::string& name);
// Empties the folder.
void ClearFolder(const std::string& folder);
// Makes `to` hold what `from` holds, folders included.
void CopyFolder(const std::string& from, const std::string& to);

} // namespace stats::fuzzing
