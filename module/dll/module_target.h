// The module behind the exports: Stats.dll's target, and the native builds'.
#pragma once

#include "dll/export_target.h"
#include "plugin/stats_module.h"

namespace stats::dll {

// Adapts StatsModule to ExportTarget: most overrides pass their call straight to the one module
// this target owns, which is built from the platform handed to the constructor.
class ModuleTarget final : public ExportTarget {
  public:
    explicit ModuleTarget(const Platform& platform) : module_(platform) {}

    const char* SetName(int index) override;
    bool IsValidExchange(std::string_view exchange) override;
    void SetupSet() override { module_.SetupSet(); }
    // The report mode and own call reach the module unchanged, and its answer goes back to
    // ResetStats0.
    int ResetStats(int reportMode, std::string_view ownCall) override {
        return module_.ResetStats(reportMode, ownCall);
    }
    int AddData(const QsoReport& qso) override { return module_.AddData(qso); }
    int RemoveData(const QsoReport& qso) override { return module_.RemoveData(qso); }
    int CheckCall(std::string_view workedCall, std::string_view mode,
                  char* warningBuffer) override {
        return module_.CheckCall(workedCall, mode, warningBuffer);
    }
    const char* GetResult(int* result) override { return module_.GetResult(result); }

    // Gives access to the owned module beyond the ExportTarget calls; the reference is valid only
    // while this target lives.
    StatsModule& Module() { return module_; }

  private:
    StatsModule module_;
};

} // namespace stats::dll
