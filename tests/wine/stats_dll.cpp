/*
 * Helpers shared by the Wine tests. Stats.dll is loaded from beside the test program, and a failed
 * load throws with the loader's message. Times are built from the UTC clock, and files are polled
 * until they hold given bytes. Expected files are read from STATS_EXPECTED_DIR, and are rewritten
 * first when STATS_UPDATE_EXPECTED starts with '1'.
 */
#include "tests/wine/stats_dll.h"

#include <stdexcept>

namespace stats::testing {

void StatsDll::Load() {
    std::string error;
    if (!StatsLibrary::Load(ProgramFolder() + "\\Stats.dll", error)) {
        throw std::runtime_error(error);
    }
}

COleDateTime UtcNowPlusMinutes(int minutes) {
    SYSTEMTIME now;
    GetSystemTime(&now);
    COleDateTime t = OleTime(now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
    // m_dt counts days, so minutes are divided by 1440: -25 minutes moves it back about 0.0174
    // days.
    t.m_dt += minutes / 1440.0;
    return t;
}

bool WaitForFile(const std::string& name, const std::string& content) {
    for (int i = 0; i < 300; ++i) {
        if (ReadFileBytes(name) == content) {
            return true;
        }
        Sleep(100);
    }
    return false;
}

std::string ReadExpected(const std::string& name) {
    return ReadFileBytes(std::string(STATS_EXPECTED_DIR) + "/" + name);
}

std::string Expected(const std::string& name, const std::string& actual) {
    char update[8] = "";
    if (GetEnvironmentVariableA("STATS_UPDATE_EXPECTED", update, sizeof update) > 0 &&
        update[0] == '1') {
        WriteFileBytes(std::string(STATS_EXPECTED_DIR) + "/" + name, actual);
    }
    return ReadExpected(name);
}

} // namespace stats::testing
