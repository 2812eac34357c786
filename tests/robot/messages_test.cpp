// The robot's texts in Russian and English: both tables complete and alike
// in what they take, and counts in the form each language wants.
#include "host/robot/outputs/messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace stats::robot {
namespace {

// Gathers the three characters from each '{' onward, such as "{0}", into a set, so a repeated
// placeholder counts once and the order in which placeholders appear does not matter.
std::set<std::string> Placeholders(std::string_view text) {
    std::set<std::string> found;
    for (std::size_t at = text.find('{'); at != std::string_view::npos;
         at = text.find('{', at + 1)) {
        found.insert(std::string(text.substr(at, 3)));
    }
    return found;
}

// One more than the number of '|' separators: "a|b|c" gives 3, and a text with no bar gives 1.
std::size_t Forms(std::string_view text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '|')) + 1;
}

// The messages Count fills with a noun's forms; any such message left off this list fails the
// one-form check below.
bool IsCountedNoun(Msg msg) {
    return msg == Msg::kCountQsoLines || msg == Msg::kCountXQsoLines || msg == Msg::kCountLogs ||
           msg == Msg::kCountMinutes || msg == Msg::kCountPartnerLines;
}

// Checks that neither table lists a message twice, and that each message exists in both languages
// and takes the same arguments in each.
TEST(Messages, EveryTextInBothLanguagesTakingTheSameArguments) {
    for (const auto& [entries, count] : {std::pair{messages::kRussian, messages::kRussianCount},
                                         std::pair{messages::kEnglish, messages::kEnglishCount}}) {
        std::set<int> keys;
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_TRUE(keys.insert(static_cast<int>(entries[i].msg)).second)
                << "message " << static_cast<int>(entries[i].msg) << " written twice";
        }
    }
    // Casting each index to Msg relies on the messages being numbered 0 to kMessageCount-1.
    for (std::size_t i = 0; i < kMessageCount; ++i) {
        const Msg msg = static_cast<Msg>(i);
        const std::string_view ru = MessageText(Lang::kRu, msg);
        const std::string_view en = MessageText(Lang::kEn, msg);
        ASSERT_FALSE(ru.empty()) << "message " << i << " has no Russian";
        ASSERT_FALSE(en.empty()) << "message " << i << " has no English";
        // The same placeholder set in both languages means the arguments passed to Say land in the
        // text whichever language is chosen.
        EXPECT_EQ(Placeholders(ru), Placeholders(en)) << ru << " / " << en;
        // A page escapes what it puts into a text, never the text itself.
        for (std::string_view text : {ru, en}) {
            EXPECT_EQ(text.find_first_of("<>&"), std::string_view::npos) << text;
        }
        // Russian needs three forms, as in 1 строка, 2 строки and 5 строк; English needs two.
        if (IsCountedNoun(msg)) {
            EXPECT_EQ(Forms(ru), 3u) << ru;
            EXPECT_EQ(Forms(en), 2u) << en;
        } else {
            EXPECT_EQ(Forms(ru), 1u) << ru;
            EXPECT_EQ(Forms(en), 1u) << en;
        }
    }
    EXPECT_NE(MessageText(Lang::kRu, Msg::kResultsTitle),
              MessageText(Lang::kEn, Msg::kResultsTitle));
}

// 11 to 14 take the "many" form even though they end in 1 to 4, while 21 and 1001 take the "one"
// form.
TEST(Messages, CountsTakeTheFormTheirNumberWants) {
    const struct {
        long long count;
        const char* ru;
        const char* en;
    } cases[] = {
        {0, "0 строк QSO", "0 QSO lines"},       {1, "1 строка QSO", "1 QSO line"},
        {2, "2 строки QSO", "2 QSO lines"},      {4, "4 строки QSO", "4 QSO lines"},
        {5, "5 строк QSO", "5 QSO lines"},       {11, "11 строк QSO", "11 QSO lines"},
        {12, "12 строк QSO", "12 QSO lines"},    {14, "14 строк QSO", "14 QSO lines"},
        {21, "21 строка QSO", "21 QSO lines"},   {22, "22 строки QSO", "22 QSO lines"},
        {111, "111 строк QSO", "111 QSO lines"}, {1001, "1001 строка QSO", "1001 QSO lines"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Count(Lang::kRu, c.count, Msg::kCountQsoLines), c.ru);
        EXPECT_EQ(Count(Lang::kEn, c.count, Msg::kCountQsoLines), c.en);
    }
}

TEST(Messages, ArgumentsFillTheirPlacesAndLanguageCodesRoundTrip) {
    // Say inserts the argument exactly as given, so "<" stays unescaped.
    EXPECT_EQ(Say(Lang::kEn, Msg::kNoSuchLog, {"R3<A>"}), "No log of R3<A> was received.");
    EXPECT_EQ(Say(Lang::kRu, Msg::kNoSuchLog, {"R3A"}), "Отчёт R3A не поступал.");
    // With no argument, the placeholder becomes empty and leaves two spaces side by side.
    EXPECT_EQ(Say(Lang::kEn, Msg::kNoSuchLog), "No log of  was received.") << "a missing one empty";
    for (Lang lang : {Lang::kRu, Lang::kEn}) {
        EXPECT_EQ(LangOfCode(LangCode(lang)), lang);
    }
    // An unknown code or an empty one gives no language.
    EXPECT_FALSE(LangOfCode("de").has_value());
    EXPECT_FALSE(LangOfCode("").has_value());
}

} // namespace
} // namespace stats::robot
