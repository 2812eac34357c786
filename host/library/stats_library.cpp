/*
 * Loads the DLL and binds every export named in STATS_EXPORT_LIST. Load frees any earlier module
 * first. Free also nulls every export pointer, so Loaded and the pointers agree. Check wraps
 * CallCheck with a fresh, zeroed warning buffer.
 */
#include "host/library/stats_library.h"

#include <vector>

namespace stats::host {

bool StatsLibrary::Load(const std::string& path, std::string& error) {
    Free();
    module_ = LoadLibraryA(path.c_str());
    if (module_ == nullptr) {
        error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
// The name comes from #plain. The cast goes through void* to turn the FARPROC into the export's
// exact pointer type.
#define STATS_FIND_EXPORT(result, plain, full, params)                                             \
    plain = reinterpret_cast<decltype(plain)>(reinterpret_cast<void*>(Find(#plain)));              \
    if (plain == nullptr) {                                                                        \
        error = path + " has no export " #plain;                                                   \
        Free();                                                                                    \
        return false;                                                                              \
    }
    STATS_EXPORT_LIST(STATS_FIND_EXPORT)
#undef STATS_FIND_EXPORT
    return true;
}

void StatsLibrary::Free() {
    if (module_ != nullptr) {
        FreeLibrary(module_);
        module_ = nullptr;
    }
#define STATS_FORGET_EXPORT(result, plain, full, params) plain = nullptr;
    STATS_EXPORT_LIST(STATS_FORGET_EXPORT)
#undef STATS_FORGET_EXPORT
}

int StatsLibrary::Check(const std::string& call, const std::string& mode, std::string& warning,
                        std::size_t bufferSize) const {
    // Zeroing the buffer makes the warning empty when the module writes nothing, because assign
    // stops at the first NUL.
    std::vector<char> buffer(bufferSize, '\0');
    char spare[16] = "";
    const int answer = CallCheck(CheckCall0, call, mode, spare, buffer.data(), unused);
    warning.assign(buffer.data());
    return answer;
}

std::string ProgramFolder() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // Keeps everything before the last slash or backslash, so "dir\\tool.exe" gives "dir". With no
    // separator, npos keeps the whole name.
    const std::string program(path, length);
    return program.substr(0, program.find_last_of("\\/"));
}

} // namespace stats::host
