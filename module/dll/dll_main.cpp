// Load and unload of a DLL made over the shell. Its instance is a global,
// built when the DLL is loaded (before DllMain) and destroyed when it is
// unloaded; DllMain only keeps the instance handle the dialog needs.
#include <windows.h>

#include "dll/dll_instance.h"

namespace stats::dll {
namespace {

// Plain pointers, set by the instance's constructor: no order of
// construction between the DLL's files matters.
Win32PlatformParts* g_platform = nullptr;
ExportTarget* g_target = nullptr;

} // namespace

void AttachInstance(Win32PlatformParts& platform, ExportTarget& target) {
    g_platform = &platform;
    g_target = &target;
}

void DetachInstance() {
    g_platform = nullptr;
    g_target = nullptr;
}

ExportTarget& TheExportTarget() {
    return *g_target;
}

} // namespace stats::dll

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        if (stats::dll::g_platform != nullptr) {
            stats::dll::g_platform->dialog = stats::Win32StationDialog(instance);
        }
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}
