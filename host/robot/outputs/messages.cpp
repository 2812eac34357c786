/*
 * Builds, on first use, one array per language that maps each message key to its text, and answers
 * every lookup from it. Say fills the {digit} places of a text with its arguments, PluralForm
 * picks one of a counted noun's '|'-separated forms by the count's grammatical class from
 * FormIndex, and Count joins the number with that form.
 */
#include "host/robot/outputs/messages.h"

#include <array>

namespace stats::robot {
namespace {

using Table = std::array<std::string_view, kMessageCount>;

// Entries may come in any order. A key out of range is dropped, a key listed twice keeps its last
// text, and keys no entry names stay empty views.
Table Index(const messages::Entry* entries, std::size_t count) {
    Table table{};
    for (std::size_t i = 0; i < count; ++i) {
        const auto at = static_cast<std::size_t>(entries[i].msg);
        if (at < kMessageCount) {
            table[at] = entries[i].text;
        }
    }
    return table;
}

const Table& TableOf(Lang lang) {
    // Function-local statics, so each table is indexed once, on the first lookup in that language.
    static const Table russian = Index(messages::kRussian, messages::kRussianCount);
    static const Table english = Index(messages::kEnglish, messages::kEnglishCount);
    return lang == Lang::kRu ? russian : english;
}

// Which of a noun's forms a count takes.
std::size_t FormIndex(Lang lang, long long count) {
    // The form follows the count's magnitude. English: 1 gives 0, anything else 1. Russian: 21
    // gives 0 (ends in 1, not 11), 23 gives 1, 12 and 111 give 2 (teens), 5 gives 2.
    const long long n = count < 0 ? -count : count;
    if (lang == Lang::kEn) {
        return n == 1 ? 0 : 1;
    }
    if (n % 10 == 1 && n % 100 != 11) {
        return 0;
    }
    if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14)) {
        return 1;
    }
    return 2;
}

} // namespace

std::optional<Lang> LangOfCode(std::string_view code) {
    if (code == "ru") {
        return Lang::kRu;
    }
    if (code == "en") {
        return Lang::kEn;
    }
    return std::nullopt;
}

const char* LangCode(Lang lang) {
    return lang == Lang::kRu ? "ru" : "en";
}

std::string_view MessageText(Lang lang, Msg msg) {
    const auto at = static_cast<std::size_t>(msg);
    return at < kMessageCount ? TableOf(lang)[at] : std::string_view();
}

std::string Say(Lang lang, Msg msg, std::initializer_list<std::string_view> args) {
    const std::string_view text = MessageText(lang, msg);
    std::string out;
    out.reserve(text.size() + 16);
    // The text between the places is copied a run at a time.
    std::size_t copied = 0;
    // A place is exactly '{', one digit, '}'. For example "{0} of {1}" with args {"5","7"} becomes
    // "5 of 7". Any other '{' is copied as it stands, and a place numbered past the last argument
    // becomes nothing.
    for (std::size_t i = text.find('{'); i != std::string_view::npos; i = text.find('{', i + 1)) {
        if (i + 2 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9' && text[i + 2] == '}') {
            out.append(text.substr(copied, i - copied));
            const auto n = static_cast<std::size_t>(text[i + 1] - '0');
            if (n < args.size()) {
                out += *(args.begin() + n);
            }
            // Moves past the digit and the closing brace, so the next search starts after the
            // place.
            i += 2;
            copied = i + 1;
        }
    }
    // The tail after the last place, or the whole text when it has none.
    out.append(text.substr(copied));
    return out;
}

std::string_view PluralForm(Lang lang, Msg noun, long long count) {
    std::string_view forms = MessageText(lang, noun);
    // Russian 5 gives index 2, so two bars are skipped and the third form is returned.
    for (std::size_t skip = FormIndex(lang, count); skip > 0; --skip) {
        const std::size_t bar = forms.find('|');
        if (bar == std::string_view::npos) {
            break; // fewer forms than the language has: the last one
        }
        forms.remove_prefix(bar + 1);
    }
    return forms.substr(0, forms.find('|'));
}

// A negative count prints its minus sign but takes the form of its magnitude.
std::string Count(Lang lang, long long count, Msg noun) {
    return std::to_string(count) + " " + std::string(PluralForm(lang, noun, count));
}

} // namespace stats::robot
