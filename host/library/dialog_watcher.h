// Playing the user while the host's thread is blocked in a modal call of the
// module (the station details dialog, a message box): a thread of its own
// finds the module's window and presses its buttons.
#pragma once

#include <windows.h>

#include <functional>

namespace stats::host {

// Runs `body` on a thread of its own; the destructor waits for it to end.
class UserThread {
  public:
    explicit UserThread(std::function<void()> body);
    ~UserThread();
    UserThread(const UserThread&) = delete;
    UserThread& operator=(const UserThread&) = delete;

  private:
    static DWORD WINAPI Run(LPVOID self);
    std::function<void()> body_;
    HANDLE thread_;
};

// A shown dialog window (class "#32770") of this process with this caption,
// or with any caption when null. Waits up to 30 s, or until `stop` (an event)
// is set; nullptr then. Programs that run at the same time share the desktop,
// so windows of other processes are passed over.
HWND WaitForOwnDialog(const char* caption, HANDLE stop = nullptr);

// A click on a button of a dialog, as the user's mouse gives it.
void PressDialogButton(HWND dialog, int button);

// The caption of the station details dialog.
constexpr const char* kStationDialogCaption = "Velmora";

} // namespace stats::host
