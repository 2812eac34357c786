// The one reference model that StatsReference.dll's exports work on, built
// when the DLL loads over the Win32 platform.
#pragma once

#include "tests/reference/reference_module.h"

namespace stats::reference {

ReferenceModule& TheReference();

} // namespace stats::reference
