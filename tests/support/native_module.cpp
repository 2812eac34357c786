#include "tests/support/native_module.h"

#include <memory>

#include "dll/module_target.h"

namespace stats::testing {
namespace {

struct NativeInstance {
    FakePlatform platform;
    dll::ModuleTarget target{platform.Get()};
};

std::unique_ptr<NativeInstance>& Instance() {
    static std::unique_ptr<NativeInstance> instance = std::make_unique<NativeInstance>();
    return instance;
}

// Built at program start, as the DLL builds its instance when it is loaded:
// no export's first call pays for it.
const bool g_loaded = (Instance(), true);

} // namespace

FakePlatform& TheFakePlatform() {
    return Instance()->platform;
}

void ReloadModule() {
    Instance().reset();
    Instance() = std::make_unique<NativeInstance>();
}

} // namespace stats::testing

namespace stats {

StatsModule& TheModule() {
    return testing::Instance()->target.Module();
}

dll::ExportTarget& dll::TheExportTarget() {
    return testing::Instance()->target;
}

} // namespace stats
