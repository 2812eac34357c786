#include "host/robot/check/short_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace stats::robot {
namespace {

// Texts on both sides of what fits in place, including one with a NUL.
const std::vector<std::string> kTexts = {
    "",
    "A",
    "UA3ABC",
    "UA3ABC/",
    "RA3ABC/P",
    "the frequency \"99999\" lies in no band",
    std::string("A\0B", 3),
};

TEST(ShortText, KeepsEveryTextThroughCopiesMovesAndAssignments) {
    for (const std::string& text : kTexts) {
        SCOPED_TRACE(text);
        ShortText original(text);
        EXPECT_EQ(original.View(), text);
        EXPECT_EQ(original.size(), text.size());
        EXPECT_EQ(original.empty(), text.empty());

        ShortText copy(original);
        ShortText moved(std::move(copy));
        EXPECT_EQ(moved, text);
        EXPECT_TRUE(copy.empty());

        // Over a text of every other length, so that each kind of storage
        // replaces each other.
        for (const std::string& before : kTexts) {
            ShortText assigned(before);
            assigned = original;
            EXPECT_EQ(assigned, original);
            ShortText moveAssigned(before);
            moveAssigned = ShortText(text);
            EXPECT_EQ(moveAssigned.str(), text);
        }
        ShortText self(text);
        self = *&self;
        EXPECT_EQ(self, text);
    }
}

TEST(ShortText, ComparesWithEveryKindOfText) {
    const ShortText call("RA3ABC/P");
    EXPECT_TRUE(call == "RA3ABC/P");
    EXPECT_TRUE(call == std::string("RA3ABC/P"));
    EXPECT_TRUE(std::string_view("RA3ABC/P") == call);
    EXPECT_TRUE(call != ShortText("RA3ABC"));
    EXPECT_TRUE(ShortText("RA3ABC") < call);
    EXPECT_EQ(std::string("de ") + call, "de RA3ABC/P");
}

} // namespace
} // namespace stats::robot
