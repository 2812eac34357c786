// The names of the files written for an own callsign.
#include <gtest/gtest.h>

#include "base/file_names.h"

namespace stats {
namespace {

TEST(FileNames, RejectedQsoAndCabrilloFilesOfACallsign) {
    struct Case {
        const char* call;
        const char* ubn;
        const char* cabrillo;
    };
    const Case cases[] = {
        {"UA3ABC", "UA3ABC-ubn.txt", "UA3ABC.cbr"},
        {"UA3ABC/P", "UA3ABC_P-ubn.txt", "UA3ABC_P.cbr"},
        {"UA3ABC\\P", "UA3ABC_P-ubn.txt", "UA3ABC_P.cbr"},
        {"..\\..\\x", ".._.._x-ubn.txt", ".._.._x.cbr"},
        // Only the Cabrillo name is trimmed, and falls back to ULMAK.
        {"  UA3ABC  ", "  UA3ABC  -ubn.txt", "UA3ABC.cbr"},
        {"\t\r\n\v\f UA3 ABC \n", "\t\r\n\v\f UA3 ABC \n-ubn.txt", "UA3 ABC.cbr"},
        {"", "-ubn.txt", "ULMAK.cbr"},
        {" \t ", " \t -ubn.txt", "ULMAK.cbr"},
        {"\xA0R1\xA0", "\xA0R1\xA0-ubn.txt", "\xA0R1\xA0.cbr"}, // bytes above 127 are not blanks
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UbnFileName(c.call), c.ubn) << '"' << c.call << '"';
        EXPECT_EQ(CabrilloFileName(c.call), c.cabrillo) << '"' << c.call << '"';
        EXPECT_EQ(CabrilloFileBase(c.call) + ".cbr", c.cabrillo) << '"' << c.call << '"';
    }
}

} // namespace
} // namespace stats
