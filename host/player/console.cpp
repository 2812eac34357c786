/*
 * Writes the player's output to the console. Module text goes to standard output byte for byte,
 * Windows-1251 text is converted to UTF-16 before it goes out, and complaints go to standard error
 * behind the program's prefix. PrepareConsole has to run before the first Say, because in text
 * mode the C runtime would turn each "\n" of a "\r\n" into "\r\n" and the output would carry
 * "\r\r\n".
 */
#include "host/player/console.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace stats::player {

void PrepareConsole() {
    _setmode(_fileno(stdout), _O_BINARY);
}

void Say(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void SayCp1251(const std::string& text) {
    // With no buffer and a length of 0, this first call only measures: it returns how many UTF-16
    // units the text needs, and the second call fills a string of exactly that size.
    const int wideLength =
        MultiByteToWideChar(1251, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(1251, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        wideLength);
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    // GetConsoleMode succeeds only on a console handle. Standard output is flushed first so that
    // bytes Say has already buffered come out before this direct write.
    if (GetConsoleMode(out, &mode)) {
        std::fflush(stdout);
        DWORD written = 0;
        WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    // For a file or a pipe, the UTF-16 text is turned into UTF-8 with the same measure-then-fill
    // pair of calls.
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, utf8.data(), length, nullptr, nullptr);
    Say(utf8);
}

void Complain(const std::string& text) {
    const std::string line = "stats-player: " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace stats::player
