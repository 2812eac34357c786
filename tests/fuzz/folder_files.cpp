/*
 * Reads, empties and copies one side's folder through std::filesystem, taking errors into an
 * error_code instead of throwing, so a missing file or folder reads as absent or empty.
 */
#include "tests/fuzz/folder_files.h"

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace stats::fuzzing {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& name, bool* exists) {
    std::error_code error;
    // On any error this is false, so a missing name gives an empty string with `exists` false.
    const bool regular = fs::is_regular_file(name, error);
    if (exists != nullptr) {
        *exists = regular;
    }
    return regular ? testing::ReadFileBytes(name) : std::string();
}

bool IsFolder(const std::string& name) {
    std::error_code error;
    return fs::is_directory(name, error);
}

testing::FileContents ReadFolder(const std::string& folder) {
    testing::FileContents files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_regular_file(error)) {
            files[entry.path().filename().string()] = ReadFile(entry.path().string());
        }
    }
    return files;
}

void ClearFolder(const std::string& folder) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        // remove_all, so subfolders go with their contents.
        fs::remove_all(entry.path(), error);
    }
}

void CopyFolder(const std::string& from, const std::string& to) {
    // Clearing first drops files only `to` had, and lets the copy, which does not overwrite, write
    // every file.
    ClearFolder(to);
    std::error_code error;
    fs::copy(from, to, fs::copy_options::recursive, error);
}

} // namespace stats::fuzzing
