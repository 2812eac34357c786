// Load and unload of StatsReference.dll: the reference model over the same
// Win32 platform as Stats.dll, built when the DLL loads and destroyed when it
// unloads. DllMain only keeps the instance handle the dialog needs.
#include <windows.h>

#include "tests/reference/reference_instance.h"
#include "win32/win32_platform.h"

namespace {

struct Win32Reference {
    stats::Win32SettingsStore settings;
    stats::Win32Clock clock;
    stats::Win32ProgramLauncher launcher;
    stats::Win32MessagePresenter messages;
    stats::Win32StationDialog dialog{nullptr};
    stats::Win32FileSystem files;
    stats::reference::ReferenceModule model{
        stats::Platform{settings, clock, launcher, messages, dialog, files}};
};

Win32Reference g_instance;

} // namespace

namespace stats::reference {

ReferenceModule& TheReference() {
    return g_instance.model;
}

} // namespace stats::reference

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_instance.dialog = stats::Win32StationDialog(instance);
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}
