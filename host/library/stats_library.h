// Stats.dll as a host loads it: LoadLibraryA, then each export by its plain
// name through GetProcAddress, called with the host's full argument lists.
#pragma once

#include <windows.h>

#include <string>

#include "host/library/host_calls.h"
#include "plugin/stats_exports.h"

namespace stats::host {

class StatsLibrary {
  public:
    StatsLibrary() = default;
    ~StatsLibrary() { Free(); }
    StatsLibrary(const StatsLibrary&) = delete;
    StatsLibrary& operator=(const StatsLibrary&) = delete;

    // Loads the DLL and finds every export; false, with the reason, when the
    // DLL cannot be loaded or lacks an export (it is then freed again).
    bool Load(const std::string& path, std::string& error);
    // FreeLibrary, as a host does when it closes the contest.
    void Free();
    bool Loaded() const { return module_ != nullptr; }
    HMODULE module() const { return module_; }
    FARPROC Find(const char* name) const { return GetProcAddress(module_, name); }

#define STATS_EXPORT_POINTER(result, plain, full, params) decltype(&::plain) plain = nullptr;
    STATS_EXPORT_LIST(STATS_EXPORT_POINTER)
#undef STATS_EXPORT_POINTER

    // What the unused positions of each call get.
    UnusedArguments unused = kQuietHost;

    int Reset(int reportMode, const std::string& ownCall) const {
        return CallReset(ResetStats0, reportMode, ownCall, unused);
    }
    int Add(const HostQso& qso) const {
        return CallQsoExport(AddData0, qso, unused);
    }
    int Remove(const HostQso& qso) const {
        return CallQsoExport(RemoveData0, qso, unused);
    }
    // CheckCall0 with a warning buffer of `bufferSize` bytes, zeroed first.
    int Check(const std::string& call, const std::string& mode, std::string& warning,
              std::size_t bufferSize = 300) const;
    std::string Result(int* result) const {
        return GetResult0(result);
    }

  private:
    HMODULE module_ = nullptr;
};

// The folder of the running program, where it finds the DLL beside it.
std::string ProgramFolder();

} // namespace stats::host
