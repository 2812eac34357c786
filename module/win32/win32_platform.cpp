/*
 * Backs the module's platform interfaces with Win32 calls: settings are INI entries read and
 * written through the private-profile functions, the clock reports system time in UTC, programs
 * start through WinExec, messages show in a plain OK box, and Replace moves a file over any
 * existing target.
 */
#include "win32/win32_platform.h"

#include <vector>

namespace stats {

std::string Win32SettingsStore::Read(const char* file, const char* section, const char* key,
                                     const char* fallback) {
    std::vector<char> buffer(kSettingsBufferSize);
    // The return value counts the characters copied without the terminator, so the string ends
    // exactly there; a value too long for the buffer comes back cut short.
    const DWORD length = GetPrivateProfileStringA(section, key, fallback, buffer.data(),
                                                  static_cast<DWORD>(buffer.size()), file);
    return std::string(buffer.data(), length);
}

void Win32SettingsStore::Write(const char* file, const char* section, const char* key,
                               const std::string& value) {
    WritePrivateProfileStringA(section, key, value.c_str(), file);
}

CivilTime Win32Clock::NowUtc() {
    SYSTEMTIME now;
    GetSystemTime(&now);
    return CivilTime{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

void Win32ProgramLauncher::Start(const char* commandLine) {
    WinExec(commandLine, SW_SHOWNORMAL);
}

void Win32MessagePresenter::Show(const char* text) {
    MessageBoxA(nullptr, text, nullptr, MB_OK);
}

bool Win32FileSystem::Replace(const std::string& from, const std::string& to) {
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

} // namespace stats
