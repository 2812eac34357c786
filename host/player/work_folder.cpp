/*
 * Sets up the host's working folder and gives small file helpers around it. EnterWorkFolder
 * resolves the folder with FullPath, creates it and every missing parent through MakeFolder, makes
 * it the process's current folder and adds a Plugins folder there. UserPath turns a Windows path
 * into its Unix form only when Wine's kernel32 export is present; otherwise it returns the path
 * unchanged. The whole-file read and write helpers work in binary mode and report stream failure
 * as false.
 */
#include "host/player/work_folder.h"

#include <windows.h>

#include <fstream>
#include <iterator>

namespace stats::player {
namespace {

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Creates the folder and the ones above it that are missing.
bool MakeFolder(const std::string& path) {
    // The search starts at index 3 so that the first cut falls after a drive root such as "C:\".
    // Failures for folders that already exist are ignored, because only the final IsFolder check
    // decides the result.
    for (std::size_t at = path.find_first_of("\\/", 3); at != std::string::npos;
         at = path.find_first_of("\\/", at + 1)) {
        CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
    }
    CreateDirectoryA(path.c_str(), nullptr);
    return IsFolder(path);
}

} // namespace

std::string FullPath(const std::string& path) {
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    // A result of MAX_PATH or more is the buffer size that would have been needed, so the path as
    // given is returned instead.
    return length > 0 && length < MAX_PATH ? std::string(full, length) : path;
}

bool EnterWorkFolder(const std::string& folder) {
    if (!folder.empty()) {
        const std::string full = FullPath(folder);
        if (!MakeFolder(full) || !SetCurrentDirectoryA(full.c_str())) {
            return false;
        }
    }
    // This is relative to whatever folder is now current. Its failure, including when the folder
    // already exists, is ignored.
    CreateDirectoryA("Plugins", nullptr);
    return true;
}

std::string CurrentFolder() {
    char folder[MAX_PATH] = "";
    const DWORD length = GetCurrentDirectoryA(MAX_PATH, folder);
    // Gives an empty string when the call fails or the path does not fit.
    return length > 0 && length < MAX_PATH ? std::string(folder, length) : std::string();
}

std::string UserPath(const std::string& path) {
    // Only Wine's kernel32 has this export; it answers a UTF-8 path in the
    // process heap.
    using UnixFileName = char*(__cdecl*)(const wchar_t*);
    const auto unixFileName = reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (unixFileName == nullptr || path.empty()) {
        return path;
    }
    // The -1 length counts the terminator, so `wide` ends with its own null.
    const int length = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), length);
    char* unixPath = unixFileName(wide.c_str());
    if (unixPath == nullptr) {
        return path;
    }
    const std::string result(unixPath);
    HeapFree(GetProcessHeap(), 0, unixPath);
    return result;
}

bool FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reading to the end sets eofbit and failbit, so only badbit marks a read error.
    return !in.bad();
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so fail() also catches a write that only fails on flush, or a
    // file that never opened.
    out.close();
    return !out.fail();
}

} // namespace stats::player
