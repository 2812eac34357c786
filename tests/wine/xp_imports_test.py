#!/usr/bin/env python3
"""Fails when a PE file imports a function that Windows XP SP3 lacks.

  xp_imports_test.py FILE...

Reads each file's import table through the cross objdump and checks every
imported name against the list below, which says where each entry comes
from. XP's msvcrt.dll has none of the secure "_s" functions, so every msvcrt
import ending in "_s" fails as well.
"""
import os
import re
import subprocess
import sys

OBJDUMP = os.environ.get("OBJDUMP", "i686-w64-mingw32-objdump")
# objdump's headings are parsed, so they must not come translated.
C_LOCALE = dict(os.environ, LC_ALL="C")

# Functions that exist only from Vista (or later) on, by where they come from.
NEWER_THAN_XP = {
    "kernel32.dll": {
        # winpthreads and the posix thread model's clock
        "GetTickCount64": "Vista",
        # fiber-local storage: the runtime's thread-exit destructors
        "FlsAlloc": "Vista", "FlsFree": "Vista", "FlsGetValue": "Vista", "FlsSetValue": "Vista",
        # slim reader/writer locks: std::mutex and std::shared_mutex of newer runtimes
        "InitializeSRWLock": "Vista", "AcquireSRWLockExclusive": "Vista",
        "AcquireSRWLockShared": "Vista", "ReleaseSRWLockExclusive": "Vista",
        "ReleaseSRWLockShared": "Vista", "TryAcquireSRWLockExclusive": "7",
        "TryAcquireSRWLockShared": "7",
        # condition variables: std::condition_variable
        "InitializeConditionVariable": "Vista", "SleepConditionVariableCS": "Vista",
        "SleepConditionVariableSRW": "Vista", "WakeConditionVariable": "Vista",
        "WakeAllConditionVariable": "Vista",
        # one-time initialisation: std::call_once, function-local statics
        "InitOnceInitialize": "Vista", "InitOnceExecuteOnce": "Vista",
        "InitOnceBeginInitialize": "Vista", "InitOnceComplete": "Vista",
        # critical sections and events with flags: newer runtimes' locks
        "InitializeCriticalSectionEx": "Vista", "CreateEventExA": "Vista",
        "CreateEventExW": "Vista", "CreateMutexExA": "Vista", "CreateMutexExW": "Vista",
        "CreateSemaphoreExW": "Vista",
        # std::thread::id and thread naming
        "GetThreadId": "Vista (XP has only GetCurrentThreadId)", "SetThreadDescription": "10",
        "GetCurrentProcessorNumber": "Vista", "FlushProcessWriteBuffers": "Vista",
        # clocks and waits of newer runtimes
        "GetSystemTimePreciseAsFileTime": "8", "WaitOnAddress": "8",
        "WakeByAddressSingle": "8", "WakeByAddressAll": "8",
        # locale names: std::locale in newer runtimes
        "LCMapStringEx": "Vista", "CompareStringEx": "Vista", "GetLocaleInfoEx": "Vista",
        "GetUserDefaultLocaleName": "Vista",
        # file functions of std::filesystem
        "GetFileInformationByHandleEx": "Vista", "SetFileInformationByHandle": "Vista",
        "GetFinalPathNameByHandleW": "Vista", "CreateSymbolicLinkW": "Vista",
        "CancelIoEx": "Vista",
    },
    "msvcrt.dll": {
        # the C runtime of Visual C++ 2005 on, in msvcrt.dll only from Vista on
        "_get_errno": "Vista", "_set_errno": "Vista", "_aligned_msize": "Vista",
        "_localtime64_s": "Vista", "_gmtime64_s": "Vista", "_ctime64_s": "Vista",
    },
}


def imports(path):
    """{dll name in lower case: [function names]} from the import table."""
    out = subprocess.run([OBJDUMP, "-p", path], capture_output=True, text=True, check=True,
                         env=C_LOCALE).stdout
    table = {}
    current = None
    for line in out.splitlines():
        dll = re.match(r"^\s*DLL Name: (\S+)", line)
        if dll:
            current = table.setdefault(dll.group(1).lower(), [])
            continue
        entry = re.match(r"^\s+[0-9a-f]+\s+(\d+)\s+(\S+)\s*$", line)
        if current is not None and entry:
            current.append(entry.group(2))
        elif current is not None and not line.strip():
            current = None
    return table


def failures(path):
    table = imports(path)
    if "kernel32.dll" not in table:
        return [f"{path}: no import of KERNEL32 read; objdump's output was not understood"]
    found = []
    for dll, names in table.items():
        newer = NEWER_THAN_XP.get(dll, {})
        for name in names:
            if name in newer:
                found.append(f"{path}: {dll} {name} (Windows {newer[name]})")
            elif dll == "msvcrt.dll" and name.endswith("_s"):
                found.append(f"{path}: {dll} {name} (secure function, Windows Vista)")
    return found


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    found = [f for path in sys.argv[1:] for f in failures(path)]
    if found:
        sys.exit("imports that Windows XP SP3 lacks:\n" + "\n".join(found))
    for path in sys.argv[1:]:
        table = imports(path)
        listed = ", ".join(f"{dll} ({len(names)})" for dll, names in sorted(table.items()))
        print(f"{os.path.basename(path)}: imports only what Windows XP SP3 has: {listed}")


if __name__ == "__main__":
    main()
