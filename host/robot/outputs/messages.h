// The robot's texts for people, in Russian (the contest's language, the
// default) and English: one table per language (messages_ru.cpp,
// messages_en.cpp), each text once, looked up by its key. Texts are UTF-8
// and hold no markup, so a page escapes only what it puts into them.
// Files, CSV headers, verdict codes and JSON keys stay English and are no
// messages.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace stats::robot {

enum class Lang { kRu, kEn };

// "ru" or "en"; none for anything else.
std::optional<Lang> LangOfCode(std::string_view code);
const char* LangCode(Lang lang);

// A key of every table. A noun counted (kCount...) holds its plural forms
// separated by '|': two in English (1, many), three in Russian (1, 2-4, 5-20).
enum class Msg {
    kLanguageName, // the language's own name, for the switch
    // Counted nouns.
    kCountQsoLines,
    kCountXQsoLines,
    kCountLogs,
    kCountMinutes,
    kCountPartnerLines,
    // A station's report and page.
    kReportTitle,
    kPageTitle,
    kCategoryLabel,
    kNoCategory,
    kClockLabel,
    kClockNoError,
    kClockNoErrorSentence,
    kClockAhead,
    kClockBehind,
    kClockCorrected,
    kClockNotCorrected,
    kLostHeading,
    kNotedHeading,
    kNone,
    kNoneSentence,
    kTotalsLabel,
    kTotalsConfirmed,
    kTotalsCredited,
    kPenaltyPoints,
    kScoreHeading,
    kQsoLinesLabel,
    kXQsoLinesLabel,
    kConfirmedLabel,
    kCreditedLabel,
    kPenaltyLabel,
    kClaimedScoreLabel,
    kFinalScoreLabel,
    kLineLabel,
    kLineColumn,
    kVerdictLabel,
    kReadAs,
    kWithPenalty,
    kAllResults,
    kFooter,
    // What a verdict means, with its evidence.
    kEvConfirmed,
    kEvConfirmedOtherError,
    kEvOtherTimeOff,
    kEvOtherLogged,
    kEvOtherUnreadable,
    kEvRepeat,
    kEvBadExchange,
    kEvBusted,
    kEvNotScored,
    kEvNotInLog,
    kEvUnique,
    kEvNoLog,
    kEvCredited,
    kEvNotCredited,
    kEvOutOfPeriod,
    kRoleRealPartner,
    kRoleMatched,
    kRoleEarlier,
    kRoleNear,
    kRolePartner,
    kEvidenceSource,
    kNoTime,
    kNoLineNear,
    // The results.
    kResultsTitle,
    kResultsLead,
    kCheckedAt,
    kPlaceLabel,
    kCallLabel,
    kClaimedLabel,
    kScoreLabel,
    kOtherCategories,
    kChecklogs,
    kRemarksLabel,
    kRemarkChecklog,
    kRemarkOtherContest,
    kRemarkOffMode,
    // Where a log is ranked, in its acknowledgement.
    kAckCategory,
    kAckOtherCategory,
    kAckChecklog,
    kAckOtherContest,
    // The upload page and the acknowledgement.
    kContestName,
    kRobotName,
    kRobotIntro,
    kSendHeading,
    kSendLead,
    kFileLabel,
    kPasteLabel,
    kSendButton,
    kReceivedHeading,
    kResultsOut,
    kNoLogYet,
    kReceivedUtcLabel,
    kAcknowledgement,
    kStored,
    kStoredReplacing,
    kAsRead,
    kReceivedAt,
    kClaimedCard,
    kComputedCard,
    kAgrees,
    kDiffers,
    kXQsoNote,
    kUnreadHeading,
    kUnreadNone,
    kLinesLabel,
    kWhyLabel,
    kHeaderHeading,
    kTagLabel,
    kValueLabel,
    kBackHome,
    kAckPageTitle,
    kMessageKicker,
    // The web's answers.
    kStatusBadRequest,
    kStatusNotAllowed,
    kStatusNotFound,
    kStatusMethod,
    kStatusLength,
    kStatusTooLarge,
    kStatusAddressLong,
    kStatusTooManyHeaders,
    kStatusNotStored,
    kStatusServerError,
    kStatusRefused,
    kNothingHere,
    kMethodOnly,
    kNeedsToken,
    kLogTooLarge,
    kTooManyHeaderLines,
    kBadAddress,
    kBadLength,
    kEmptyLogTitle,
    kEmptyLog,
    kCannotStore,
    kLogRefusedTitle,
    kBadCallTitle,
    kBadCall,
    kNoSuchLogTitle,
    kNoSuchLog,
    kCheckFailed,
    kCouldNotAnswer,
    kPublishedTitle,
    kPublished,
    kSeeResults,
    kNoResultsTitle,
    kNoResults,
    kNoReportTitle,
    kNoReport,
    kMessageCount // not a message: the count of them
};

constexpr std::size_t kMessageCount = static_cast<std::size_t>(Msg::kMessageCount);

// One text of a table as written; empty when the table lacks it (a test
// holds both tables complete).
std::string_view MessageText(Lang lang, Msg msg);

// The text with {0}, {1}... replaced by the arguments, as given.
std::string Say(Lang lang, Msg msg, std::initializer_list<std::string_view> args = {});

// The plural form of a counted noun (kCount...) that fits `count`.
std::string_view PluralForm(Lang lang, Msg noun, long long count);
// "5 QSO lines", "5 строк QSO".
std::string Count(Lang lang, long long count, Msg noun);

namespace messages {
// The tables, each a pair per text in any order: messages_ru.cpp,
// messages_en.cpp.
struct Entry {
    Msg msg;
    const char* text;
};
extern const Entry kRussian[];
extern const std::size_t kRussianCount;
extern const Entry kEnglish[];
extern const std::size_t kEnglishCount;
} // namespace messages

} // namespace stats::robot
