/*
 * Keeps every file as a buffer in memory and opens it as a C stream: reads go through fmemopen
 * over a copy, writes through open_memstream into a fresh buffer. Each name in files_ points at
 * the latest buffer for it, and buffers_ owns all buffers, old ones too, until destruction.
 * Because buffers_ is a std::list, adding a buffer never moves another, so the pointers in files_
 * and the locations open_memstream writes through stay valid.
 */
#include "tests/differential/memory_file_system.h"

#include <cstdlib>
#include <string_view>

namespace stats::testing {

// Only stream buffers set data; open_memstream allocates it, so free releases it, and put-in or
// read-copy buffers leave it null.
MemoryFileSystem::~MemoryFileSystem() {
    for (Buffer& b : buffers_) {
        std::free(b.data);
    }
}

MemoryFileSystem::Buffer& MemoryFileSystem::NewBuffer() {
    buffers_.emplace_back();
    return buffers_.back();
}

FileHandle MemoryFileSystem::Open(const std::string& name, const char* mode) {
    return FileHandle(OpenStream(name, mode));
}

std::FILE* MemoryFileSystem::OpenStream(const std::string& name, const char* mode) {
    const std::string_view m(mode);
    const auto it = files_.find(name);
    if (m == "r" || m == "rb") {
        if (it == files_.end()) {
            return nullptr;
        }
        // The copy is taken now, so writes made later under the same name do not show through this
        // reading stream.
        Buffer& copy = NewBuffer();
        copy.fixed = it->second->Bytes();
        return fmemopen(copy.fixed.data(), copy.fixed.size(), "rb");
    }
    const bool append = m == "a" || m == "ab";
    if (!append && m != "w" && m != "wb") {
        return nullptr;
    }
    // Taken before the new buffer replaces the name, because the old buffer's bytes are all that
    // hold the earlier contents.
    const std::string kept = append && it != files_.end() ? it->second->Bytes() : std::string();
    Buffer& b = NewBuffer();
    b.stream = true;
    std::FILE* stream = open_memstream(&b.data, &b.size);
    if (stream == nullptr) {
        return nullptr;
    }
    // The name moves to the new buffer only once its stream exists, so a failed open leaves the
    // previous contents in place.
    files_[name] = &b;
    if (!kept.empty()) {
        // Replays the kept bytes into the new stream, and the flush makes data and size show them
        // at once.
        std::fwrite(kept.data(), 1, kept.size(), stream);
        std::fflush(stream);
    }
    return stream;
}

bool MemoryFileSystem::Replace(const std::string& from, const std::string& to) {
    const auto it = files_.find(from);
    if (it == files_.end()) {
        return false;
    }
    files_[to] = it->second;
    files_.erase(from);
    return true;
}

void MemoryFileSystem::Remove(const std::string& name) {
    files_.erase(name);
}

void MemoryFileSystem::Put(const std::string& name, const std::string& bytes) {
    Buffer& b = NewBuffer();
    b.fixed = bytes;
    files_[name] = &b;
}

// A stream buffer's bytes count only as far as its last flush or close, so unflushed writes are
// not in the result.
std::map<std::string, std::string> MemoryFileSystem::Contents() const {
    std::map<std::string, std::string> contents;
    for (const auto& [name, buffer] : files_) {
        contents[name] = buffer->Bytes();
    }
    return contents;
}

} // namespace stats::testing
