// What the exports hand each call to: a model of the contest behind the
// DLL's argument lists. Stats.dll's is the module; the reference model makes
// a DLL of its own over the same shell.
#pragma once

#include <string_view>

#include "log/qso_report.h"

namespace stats::dll {

class ExportTarget {
  public:
    virtual ~ExportTarget() = default;

    // The contest's name for GetSetName's index, or an empty text.
    virtual const char* SetName(int index) = 0;
    virtual bool IsValidExchange(std::string_view exchange) = 0;
    virtual void SetupSet() = 0;
    virtual int ResetStats(int reportMode, std::string_view ownCall) = 0;
    virtual int AddData(const QsoReport& qso) = 0;
    virtual int RemoveData(const QsoReport& qso) = 0;
    virtual int CheckCall(std::string_view workedCall, std::string_view mode,
                          char* warningBuffer) = 0;
    virtual const char* GetResult(int* result) = 0;
};

// The target of the loaded DLL: each DLL's instance supplies it, and native
// builds supply their own over fakes.
ExportTarget& TheExportTarget();

} // namespace stats::dll
