#include "host/player/host_session.h"

#include "base/file_names.h"
#include "host/library/dialog_watcher.h"
#include "host/player/play_log.h"

namespace stats::player {

bool HostSession::Load(const std::string& dll, std::string& error) {
    return module_.Load(dll, error);
}

bool HostSession::Start(const std::string& ownCall, bool report, bool confirm) {
    ownCall_ = ownCall;
    bool confirmed = false;
    if (confirm) {
        // Presses OK once the station details dialog shows, while this
        // thread waits in ResetStats0.
        HANDLE resetDone = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        {
            host::UserThread user([&] {
                if (HWND dialog = host::WaitForOwnDialog(host::kStationDialogCaption, resetDone)) {
                    host::PressDialogButton(dialog, IDOK);
                    confirmed = true;
                }
            });
            module_.Reset(1, ownCall);
            SetEvent(resetDone);
        }
        CloseHandle(resetDone);
    } else {
        module_.Reset(report ? 1 : 0, ownCall);
    }
    // ResetStats0 has begun the file with its header.
    rejected_.Watch(UbnFileName(ownCall));
    return confirmed;
}

int HostSession::Add(const PlayedQso& qso, std::string& newLines) {
    const int answer = module_.Add(HostQsoOf(ownCall_, qso));
    // Only a refusal writes a line, and the module flushes each one.
    newLines = answer == 1 ? std::string() : rejected_.Take();
    return answer;
}

std::string HostSession::Result(int& result) {
    return module_.Result(&result);
}

int HostSession::Check(const std::string& call, const std::string& mode, std::string& warning) {
    // Room for the warning: 50 bytes beside the callsign, NUL included.
    return module_.Check(call, mode, warning, call.size() + 256);
}

void HostSession::End() {
    module_.Free();
}

} // namespace stats::player
