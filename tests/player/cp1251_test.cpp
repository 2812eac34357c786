/*
 * Checks the Windows-1251 to UTF-8 conversion two ways: each single byte from 1 to 255 against the
 * iconv table of the C library, and a few whole texts, among them an empty one, an embedded NUL
 * and an unassigned byte that becomes U+FFFD.
 */
#include <iconv.h>

#include <string>

#include <gtest/gtest.h>

#include "host/logs/cp1251.h"

namespace stats::logs {
namespace {

// Every byte against the C library's own Windows-1251 table.
TEST(Cp1251, EveryByteAsTheCLibraryConvertsIt) {
    const iconv_t convert = iconv_open("UTF-8", "CP1251");
    // iconv_open signals failure with (iconv_t)-1, so the test stops here when the C library has
    // no CP1251 table.
    ASSERT_NE(convert, reinterpret_cast<iconv_t>(-1));
    for (int b = 1; b < 256; ++b) {
        if (b == 0x98) {
            continue; // unassigned
        }
        char in[1] = {static_cast<char>(b)};
        char out[8] = {};
        char* inAt = in;
        char* outAt = out;
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        ASSERT_NE(iconv(convert, &inAt, &inLeft, &outAt, &outLeft), static_cast<std::size_t>(-1))
            << "byte " << b;
        EXPECT_EQ(Utf8FromCp1251(std::string(1, static_cast<char>(b))),
                  std::string(out, outAt - out))
            << "byte " << b;
    }
    iconv_close(convert);
}

TEST(Cp1251, Texts) {
    EXPECT_EQ(Utf8FromCp1251(""), "");
    EXPECT_EQ(Utf8FromCp1251(std::string("A\0B", 3)), std::string("A\0B", 3));
    EXPECT_EQ(Utf8FromCp1251("\xD2\xD3\xD0 \xB9"
                             "5 \xE0\xFF\xA8\xB8"),
              u8"ТУР №5 аяЁё");
    EXPECT_EQ(Utf8FromCp1251("\x98"), u8"\uFFFD");
}

} // namespace
} // namespace stats::logs
