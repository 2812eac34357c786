/*
 * Gives tests a throwaway working directory and small file helpers. ScopedTempDir creates a fresh
 * directory under the system temp path and makes it current for its lifetime. On destruction it
 * returns to the previous directory and deletes the new one with all its contents. The read, write
 * and existence helpers take names relative to the current directory and report failure through
 * their return values rather than by throwing.
 */
#include "tests/support/temp_dir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace stats::testing {

ScopedTempDir::ScopedTempDir() {
    namespace fs = std::filesystem;
    previous_ = fs::current_path().string();
    // The counter rises on every attempt, so a retry gets a new name even when rand() repeats.
    static unsigned counter = 0;
    for (;;) {
        const fs::path candidate =
            fs::temp_directory_path() /
            ("stats-test-" + std::to_string(std::rand()) + "-" + std::to_string(++counter));
        std::error_code error;
        // create_directory returns false with no error when the name already exists. That case,
        // and a file_exists error, loop to try another name, while any other error throws.
        if (fs::create_directory(candidate, error)) {
            path_ = candidate.string();
            break;
        }
        if (error && error != std::errc::file_exists) {
            throw std::runtime_error("cannot make a temporary directory");
        }
    }
    fs::current_path(path_);
}

ScopedTempDir::~ScopedTempDir() {
    namespace fs = std::filesystem;
    std::error_code error;
    // The error_code overloads keep the destructor from throwing. A failure to return to the old
    // directory or to remove the tree is ignored.
    fs::current_path(previous_, error);
    fs::remove_all(path_, error);
}

// Reads in 4096-byte chunks until fread returns 0. A file that cannot be opened yields the text
// "<missing>" instead of an empty string, so it differs from an empty file.
std::string ReadFileBytes(const std::string& name) {
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (f == nullptr) {
        return "<missing>";
    }
    std::string bytes;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        bytes.append(buffer, got);
    }
    std::fclose(f);
    return bytes;
}

bool FileExists(const std::string& name) {
    std::error_code error;
    return std::filesystem::exists(name, error);
}

void WriteFileBytes(const std::string& name, const std::string& bytes) {
    // If the file cannot be opened, nothing is written and no error is reported.
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (f != nullptr) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

// Makes bytes readable in failure messages. CR and tab become \r and \t, other control bytes and
// 0x7F become \xHH (0x01 gives \x01), and bytes of 0x80 and above pass through.
std::string Visible(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            // A newline prints as \n followed by a real line break, so long texts stay split into
            // lines while the break remains visible.
            out += "\\n\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

} // namespace stats::testing
