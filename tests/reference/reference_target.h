// The reference model behind the exports' shell, so that StatsReference.dll
// answers the host's calls as Stats.dll does.
#pragma once

#include "dll/export_target.h"
#include "tests/reference/reference_module.h"

namespace stats::reference {

// Every export call except SetName and IsValidExchange goes straight to one owned ReferenceModule
// built from the platform; those two are answered from the reference rules. Model() hands out that
// same model, so its state, such as size(), can be inspected between calls made through the export
// interface.
class ReferenceTarget final : public dll::ExportTarget {
  public:
    explicit ReferenceTarget(const Platform& platform) : model_(platform) {}

    const char* SetName(int index) override;
    bool IsValidExchange(std::string_view exchange) override;
    void SetupSet() override { model_.SetupSet(); }
    int ResetStats(int reportMode, std::string_view ownCall) override {
        return model_.ResetStats(reportMode, ownCall);
    }
    int AddData(const QsoReport& qso) override { return model_.AddData(qso); }
    int RemoveData(const QsoReport& qso) override { return model_.RemoveData(qso); }
    int CheckCall(std::string_view workedCall, std::string_view mode,
                  char* warningBuffer) override {
        return model_.CheckCall(workedCall, mode, warningBuffer);
    }
    const char* GetResult(int* result) override { return model_.GetResult(result); }

    ReferenceModule& Model() { return model_; }

  private:
    // ReferenceModule deletes its copy operations, so this target cannot be copied either.
    ReferenceModule model_;
};

} // namespace stats::reference
