/*
 * Gives the platform fakes their behaviour. Settings live in nested maps under a "section\nkey"
 * key, and the station dialog records each opening before handing the fields to its scripted
 * response. The file system passes opens and renames to real files unless a switch makes them
 * fail.
 */
#include "tests/support/fake_platform.h"

#include <cstdio>

namespace stats::testing {

std::string FakeSettingsStore::Read(const char* file, const char* section, const char* key,
                                    const char* fallback) {
    const std::string* value = Find(file, section, key);
    // A missing key yields the fallback. Either way the result is cut to at most
    // kSettingsBufferSize - 1 bytes.
    std::string text = value != nullptr ? *value : std::string(fallback);
    if (text.size() > kSettingsBufferSize - 1) {
        text.resize(kSettingsBufferSize - 1);
    }
    return text;
}

void FakeSettingsStore::Write(const char* file, const char* section, const char* key,
                              const std::string& value) {
    Set(file, section, key, value);
    // Only the key name is recorded, not its file or section, so tests can check the order of
    // writes.
    writtenKeys.emplace_back(key);
}

const std::string* FakeSettingsStore::Find(const std::string& file, const std::string& section,
                                           const std::string& key) const {
    const auto f = files.find(file);
    if (f == files.end()) {
        return nullptr;
    }
    // Set and Find must build the same composite key: the section, a newline, then the key.
    const auto v = f->second.find(section + "\n" + key);
    return v == f->second.end() ? nullptr : &v->second;
}

void FakeSettingsStore::Set(const std::string& file, const std::string& section,
                            const std::string& key, const std::string& value) {
    files[file][section + "\n" + key] = value;
}

int FakeStationDialog::Run(StationDialogFields& fields) {
    // The fields are stored before respond may edit them, so opened holds what each run started
    // with.
    opened.push_back(fields);
    // With no script set, every run answers kDialogCancel.
    return respond ? respond(fields) : kDialogCancel;
}

FileHandle PosixFileSystem::Open(const std::string& name, const char* mode) {
    // A default FileHandle stands for a failed open.
    return failOpens ? FileHandle() : StdioFileSystem::Open(name, mode);
}

bool PosixFileSystem::Replace(const std::string& from, const std::string& to) {
    // When failReplace is set, rename is never attempted and the target is left untouched.
    return !failReplace && std::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace stats::testing
