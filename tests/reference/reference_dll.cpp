// StatsReference.dll: the reference model over the Win32 platform, behind
// the same exports and DllMain as Stats.dll.
#include "dll/dll_instance.h"
#include "tests/reference/reference_target.h"

namespace {

stats::dll::DllInstance<stats::reference::ReferenceTarget> g_instance;

} // namespace
