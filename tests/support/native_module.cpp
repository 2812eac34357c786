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
