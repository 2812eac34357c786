// Stats.dll's composition root: the module over the Win32 platform, behind
// the shell's exports and DllMain.
#include "dll/dll_instance.h"
#include "dll/module_target.h"

namespace {

stats::dll::DllInstance<stats::dll::ModuleTarget> g_instance;

} // namespace
