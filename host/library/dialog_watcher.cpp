/*
 * Plays the user from a second thread. UserThread runs a body on its own Win32 thread and joins it
 * on destruction. WaitForOwnDialog polls the process's visible dialogs every 50 ms, and
 * PressDialogButton posts the click to the dialog found.
 */
#include "host/library/dialog_watcher.h"

namespace stats::host {

UserThread::UserThread(std::function<void()> body) : body_(std::move(body)) {
    // body_ is declared before thread_, so it is already set when the new thread calls it. If
    // CreateThread fails, thread_ is null and the destructor skips the wait.
    thread_ = CreateThread(nullptr, 0, &UserThread::Run, this, 0, nullptr);
}

DWORD WINAPI UserThread::Run(LPVOID self) {
    static_cast<UserThread*>(self)->body_();
    return 0;
}

UserThread::~UserThread() {
    if (thread_ != nullptr) {
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
    }
}

namespace {

struct DialogSearch {
    const char* caption;
    HWND found;
};

BOOL CALLBACK MatchOwnDialog(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<DialogSearch*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char cls[32];
    char caption[256];
    GetClassNameA(window, cls, sizeof cls);
    GetWindowTextA(window, caption, sizeof caption);
    if (process == GetCurrentProcessId() && lstrcmpA(cls, "#32770") == 0 &&
        IsWindowVisible(window) &&
        (search->caption == nullptr || lstrcmpA(caption, search->caption) == 0)) {
        search->found = window;
        // Returning FALSE stops EnumWindows at the first match.
        return FALSE;
    }
    return TRUE;
}

} // namespace

HWND WaitForOwnDialog(const char* caption, HANDLE stop) {
    constexpr DWORD kPollMs = 50;
    // 30000 / 50 gives 600 polls, about 30 seconds.
    for (int i = 0; i < 30000 / static_cast<int>(kPollMs); ++i) {
        DialogSearch search{caption, nullptr};
        EnumWindows(MatchOwnDialog, reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr) {
            return search.found;
        }
        // With a stop event, the wait doubles as the 50 ms pause. Without one, Sleep pauses and
        // the test yields false.
        if (stop != nullptr ? WaitForSingleObject(stop, kPollMs) == WAIT_OBJECT_0
                            : (Sleep(kPollMs), false)) {
            return nullptr;
        }
    }
    return nullptr;
}

void PressDialogButton(HWND dialog, int button) {
    // The message is posted, not sent, so this returns before the dialog handles the click. lParam
    // carries the button's own window handle.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

} // namespace stats::host
