// The one instance of a DLL made over the shell: the Win32 platform and, over
// it, the target the exports call. A DLL defines one as a global, so it is
// built when the DLL loads and destroyed when it unloads:
//   stats::dll::DllInstance<ModuleTarget> g_instance;
#pragma once

#include "dll/export_target.h"
#include "win32/win32_platform.h"

namespace stats::dll {

// Makes the instance's parts known to DllMain and to the exports.
void AttachInstance(Win32PlatformParts& platform, ExportTarget& target);
void DetachInstance();

template <typename Target> class DllInstance {
  public:
    DllInstance() { AttachInstance(platform_, target_); }
    ~DllInstance() { DetachInstance(); }
    DllInstance(const DllInstance&) = delete;
    DllInstance& operator=(const DllInstance&) = delete;

  private:
    Win32PlatformParts platform_;
    Target target_{platform_.Get()};
};

} // namespace stats::dll
