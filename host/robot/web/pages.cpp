/*
 * Builds the robot's HTML pages as strings: the upload page with its list of received logs, one
 * log's acknowledgement and a status message page. Each public function assembles a body from
 * Banner, Cell and section markup and hands it to Page, which adds the head, the inline stylesheet
 * and the language switch. The helpers insert their arguments as HTML unchanged. Any text from a
 * log or a request therefore goes through HtmlText first, or through Phrase for catalogue
 * messages.
 */
#include "host/robot/web/pages.h"

#include "host/logs/cp1251.h"
#include "host/robot/outputs/check_outputs.h"
#include "host/robot/web/call_address.h"
#include "host/robot/web/request_limits.h"
#include "host/robot/web/web_text.h"
#include "rules/categories.h"

namespace stats::robot::web {
namespace {

// Inlined in every page's head. The classes it names, such as banner good, number, agrees, differs
// and problems, are the ones the builders below emit. Under 640 pixels wide it narrows the padding
// and the heading.
const char kStyle[] = R"(
:root { --ink: #1d2330; --muted: #5d6675; --line: #e1e4e9; --paper: #ffffff; --wash: #f3f4f7;
  --bad: #b42318; --good: #1a7f37; }
* { box-sizing: border-box; }
body { margin: 0; background: var(--wash); color: var(--ink);
  font: 14px/1.45 system-ui, -apple-system, "Segoe UI", Roboto, "Noto Sans", "DejaVu Sans", Arial,
    sans-serif; font-variant-numeric: tabular-nums; }
main { max-width: 900px; margin: 0 auto; padding: 20px 20px 36px; }
nav.top { display: flex; justify-content: flex-end; margin: 0 0 8px; }
header.banner { padding: 20px 24px; border-radius: 12px; background: #1f2a3d; color: #ffffff; }
header.banner.good { background: #1d5a34; }
.kicker { margin: 0; font-size: 12px; letter-spacing: .08em; text-transform: uppercase; color: #aeb9cc; }
h1 { margin: 2px 0 4px; font-size: 30px; line-height: 1.15; letter-spacing: .02em;
  overflow-wrap: break-word; }
header.banner p { margin: 0; color: #d8dfeb; }
section { margin: 14px 0 0; padding: 18px 22px; border: 1px solid var(--line); border-radius: 12px;
  background: var(--paper); }
h2 { margin: 0 0 8px; font-size: 18px; overflow-wrap: break-word; }
.lead { margin: 0 0 12px; color: var(--muted); }
table { border-collapse: collapse; width: 100%; }
th, td { padding: 5px 10px; border-bottom: 1px solid var(--line); text-align: left; vertical-align: top; }
td { overflow-wrap: anywhere; }
thead th { border-bottom: 2px solid var(--line); color: var(--muted); font-size: 12px; font-weight: 600; }
td.number { text-align: right; white-space: nowrap; }
form { display: grid; gap: 10px; }
input[type=file] { max-width: 100%; }
textarea { width: 100%; min-height: 160px; font: 13px/1.4 ui-monospace, "DejaVu Sans Mono", monospace; }
button { justify-self: start; padding: 8px 18px; border: 0; border-radius: 8px; background: #2f5fa7;
  color: #ffffff; font-size: 15px; font-weight: 600; cursor: pointer; }
.scores { display: flex; flex-wrap: wrap; gap: 10px; }
.card { flex: 1 1 140px; padding: 10px 14px; border: 1px solid var(--line); border-radius: 10px; }
.card .label { display: block; font-size: 12px; color: var(--muted); }
.card .figure { display: block; font-size: 26px; font-weight: 700; overflow-wrap: anywhere; }
.agrees { color: var(--good); font-weight: 600; }
.differs { color: var(--bad); font-weight: 600; }
.problems { margin: 0; padding: 0; list-style: none; display: grid; gap: 8px; }
.problems li { padding: 8px 12px; border: 1px solid var(--line); border-radius: 10px;
  overflow-wrap: anywhere; }
.problems .lines { display: block; color: var(--muted); font-size: 12px; }
.message { color: var(--bad); font-weight: 600; overflow-wrap: anywhere; }
.message.good { color: var(--good); }
.onward { font-size: 16px; font-weight: 600; }
a { color: #2f5fa7; }
@media (max-width: 640px) {
  main { padding: 10px 8px 28px; }
  header.banner { padding: 14px 14px; }
  section { padding: 12px 12px; }
  h1 { font-size: 24px; }
  th, td { padding: 4px 6px; }
}
)";

// The message in the page's language, already escaped, so it can go straight into markup or into
// Banner.
std::string Phrase(Lang lang, Msg msg) {
    return HtmlText(MessageText(lang, msg));
}

// title and body are inserted as given, so callers escape them; address is the page's own path,
// handed with the language to LanguageSwitch.
std::string Page(Lang lang, std::string_view title, std::string_view address,
                 std::string_view body) {
    std::string page = std::string("<!DOCTYPE html>\n<html lang=\"") + LangCode(lang) +
                       "\">\n<head>\n<meta charset=\"utf-8\"/>\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n"
                       "<title>";
    page += title;
    page += "</title>\n<style>";
    page += kStyle;
    page += "</style>\n</head>\n<body>\n<main>\n<nav class=\"top\">";
    page += LanguageSwitch(lang, address);
    page += "</nav>\n";
    page += body;
    page += "</main>\n</body>\n</html>\n";
    return page;
}

// All three texts are HTML as given; good picks the green banner used for statuses below 400, and
// an empty note leaves out its paragraph.
std::string Banner(std::string_view kicker, std::string_view heading, std::string_view note,
                   bool good = false) {
    std::string html = good ? "<header class=\"banner good\"><p class=\"kicker\">"
                            : "<header class=\"banner\"><p class=\"kicker\">";
    html += kicker;
    html += "</p><h1 id=\"heading\">";
    html += heading;
    html += "</h1>";
    if (!note.empty()) {
        html += "<p>";
        html += note;
        html += "</p>";
    }
    html += "</header>\n";
    return html;
}

// number right-aligns the cell and keeps it on one line through the td.number rule.
std::string Cell(std::string_view html, bool number = false) {
    return std::string(number ? "<td class=\"number\">" : "<td>") + std::string(html) + "</td>";
}

// Both the address and the shown call are escaped, since the call comes from a log; the address is
// the same one AcknowledgementPage gives its own page.
std::string LogLink(std::string_view call) {
    return "<a href=\"/logs/" + HtmlText(AddressOfCall(call)) + "\">" + HtmlText(call) + "</a>";
}

} // namespace

// The form posts multipart data to /logs with a file field named "log" and a textarea named
// "text", the two names LogOfUpload looks for, so renaming either here needs the same change
// there. maxLogBytes is used only in the lead text, through SizeText.
std::string UploadPage(const std::vector<LogListing>& logs, std::size_t maxLogBytes,
                       bool resultsPublished, Lang lang) {
    std::string body = Banner(Phrase(lang, Msg::kContestName), Phrase(lang, Msg::kRobotName),
                              Phrase(lang, Msg::kRobotIntro));
    body += "<section>\n<h2>" + Phrase(lang, Msg::kSendHeading) + "</h2>\n<p class=\"lead\">" +
            HtmlText(Say(lang, Msg::kSendLead, {SizeText(maxLogBytes)})) +
            "</p>\n"
            "<form method=\"post\" action=\"/logs\" enctype=\"multipart/form-data\">\n"
            "<label>" +
            Phrase(lang, Msg::kFileLabel) +
            " <input type=\"file\" id=\"log-file\" name=\"log\" "
            "accept=\".cbr,.log,.txt,text/plain\"/></label>\n"
            "<label for=\"log-text\">" +
            Phrase(lang, Msg::kPasteLabel) +
            "</label>\n"
            "<textarea id=\"log-text\" name=\"text\" spellcheck=\"false\" "
            "placeholder=\"START-OF-LOG: 3.0\"></textarea>\n"
            "<button type=\"submit\" id=\"send\">" +
            Phrase(lang, Msg::kSendButton) + "</button>\n</form>\n</section>\n";
    body += "<section>\n<h2>" + Phrase(lang, Msg::kReceivedHeading) + "</h2>\n";
    // A link to the results appears only once they are published; an empty list gets a sentence
    // instead of an empty table.
    if (resultsPublished) {
        body += "<p class=\"lead\">" + Phrase(lang, Msg::kResultsOut) +
                " <a href=\"/results\" id=\"results-link\">" + Phrase(lang, Msg::kResultsTitle) +
                "</a>.</p>\n";
    }
    if (logs.empty()) {
        body += "<p class=\"lead\">" + Phrase(lang, Msg::kNoLogYet) + "</p>\n";
    } else {
        body += "<table id=\"logs\">\n<thead><tr><th>" + Phrase(lang, Msg::kCallLabel) +
                "</th><th>" + Phrase(lang, Msg::kCategoryLabel) + "</th><th>" +
                Phrase(lang, Msg::kQsoLinesLabel) + "</th><th>" +
                Phrase(lang, Msg::kReceivedUtcLabel) + "</th></tr></thead>\n<tbody>\n";
        // One row for each log: its call links to that log's acknowledgement page, and its QSO
        // line count is right-aligned.
        for (const LogListing& log : logs) {
            body += "<tr>" + Cell(LogLink(log.call)) + Cell(HtmlText(log.category)) +
                    Cell(std::to_string(log.qsoLines), true) + Cell(HtmlText(log.receivedAt)) +
                    "</tr>\n";
        }
        body += "</tbody>\n</table>\n";
    }
    body += "</section>\n";
    return Page(lang, Phrase(lang, Msg::kRobotName), "/", body);
}

// Where the log is ranked, and a warning for another contest's log.
std::string CategoryHtml(const Acknowledgement& ack, Lang lang) {
    // The warning comes first. It stands alone when the log is another contest's and names no
    // known category. A checklog wins over any category.
    std::string html;
    if (ack.otherContest) {
        html += "<p class=\"differs\" id=\"contest-warning\">" +
                HtmlText(Say(lang, Msg::kAckOtherContest, {ack.contest, ack.contestName})) +
                "</p>\n";
    }
    std::string text;
    // categoryIndex is checked against both ends of ContestCategories, so a negative or too large
    // index falls through. English pages use the English name, and others use the CP1251 name
    // converted to UTF-8.
    if (ack.checklog) {
        text = Say(lang, Msg::kAckChecklog);
    } else if (ack.categoryIndex >= 0 &&
               static_cast<std::size_t>(ack.categoryIndex) < ContestCategories().size()) {
        const ContestCategory& category =
            ContestCategories()[static_cast<std::size_t>(ack.categoryIndex)];
        text = Say(lang, Msg::kAckCategory,
                   {lang == Lang::kEn ? std::string(category.english)
                                      : logs::Utf8FromCp1251(category.name)});
    } else if (!ack.otherContest) {
        // A log of this contest with an unknown category shows the category as the log claimed it.
        text = Say(lang, Msg::kAckOtherCategory, {ack.category});
    }
    // Empty text, the case of another contest's log, leaves out the category paragraph.
    if (!text.empty()) {
        html += "<p class=\"lead\" id=\"category\">" + HtmlText(text) + "</p>\n";
    }
    return html;
}

// note is built as HTML, so ack.receivedAt is escaped when added; the banner's heading is the
// escaped call.
std::string AcknowledgementPage(const Acknowledgement& ack, bool justStored, Lang lang) {
    std::string note;
    // justStored picks the stored or the replacing wording; a page shown again later says it is
    // the log as read.
    if (justStored) {
        note = Phrase(lang, ack.replacedEarlier ? Msg::kStoredReplacing : Msg::kStored);
    } else {
        note = Phrase(lang, Msg::kAsRead);
    }
    if (!ack.receivedAt.empty()) {
        note += " " + HtmlText(Say(lang, Msg::kReceivedAt, {ack.receivedAt}));
    }
    std::string body = Banner(Phrase(lang, Msg::kAcknowledgement), HtmlText(ack.call), note);
    body += CategoryHtml(ack, lang);

    // The claimed score is compared as text with the computed number in decimal, so "1500" agrees
    // with 1500 but "1 500", "01500" or an empty claim never do.
    const bool agrees = ack.claimed == std::to_string(ack.computed);
    body += "<section>\n<h2>" + Phrase(lang, Msg::kScoreHeading) +
            "</h2>\n<div class=\"scores\">"
            "<div class=\"card\"><span class=\"label\">" +
            Phrase(lang, Msg::kClaimedCard) + "</span><span class=\"figure\" id=\"claimed\">" +
            (ack.claimed.empty() ? Phrase(lang, Msg::kNone) : HtmlText(ack.claimed)) +
            "</span></div><div class=\"card\"><span class=\"label\">" +
            Phrase(lang, Msg::kComputedCard) + "</span><span class=\"figure\" id=\"computed\">" +
            std::to_string(ack.computed) +
            "</span></div><div class=\"card\"><span class=\"label\">" +
            Phrase(lang, Msg::kQsoLinesLabel) + "</span><span class=\"figure\" id=\"qso-lines\">" +
            std::to_string(ack.qsoLines) + "</span></div></div>\n<p class=\"" +
            (agrees ? "agrees\">" + Phrase(lang, Msg::kAgrees)
                    : "differs\">" + Phrase(lang, Msg::kDiffers)) +
            "</p>\n";
    // The note on X-QSO lines appears only when there is at least one.
    if (ack.xQsoLines > 0) {
        body += "<p class=\"lead\">" +
                HtmlText(Say(
                    lang, Msg::kXQsoNote,
                    {Count(lang, static_cast<long long>(ack.xQsoLines), Msg::kCountXQsoLines)})) +
                "</p>\n";
    }
    body += "</section>\n";

    body += "<section>\n<h2>" + Phrase(lang, Msg::kUnreadHeading) + "</h2>\n";
    if (ack.problems.empty()) {
        body +=
            "<p class=\"lead\" id=\"problems-none\">" + Phrase(lang, Msg::kUnreadNone) + "</p>\n";
    } else {
        // One item a reason, with every line it concerns.
        body += "<ul class=\"problems\" id=\"problems\">\n";
        // Problems are grouped by reason; the line numbers are inserted as LineNumbers returns
        // them, and the reason is escaped.
        for (const ProblemGroup& group : GroupProblems(ack.problems)) {
            body += "<li><span class=\"lines\">" + Phrase(lang, Msg::kLinesLabel) + ": " +
                    LineNumbers(group.lines) + "</span>" + HtmlText(group.reason) + "</li>\n";
        }
        body += "</ul>\n";
    }
    body += "</section>\n";

    body += "<section>\n<h2>" + Phrase(lang, Msg::kHeaderHeading) +
            "</h2>\n<table id=\"header\">\n" + "<thead><tr><th>" + Phrase(lang, Msg::kLineColumn) +
            "</th><th>" + Phrase(lang, Msg::kTagLabel) + "</th><th>" +
            Phrase(lang, Msg::kValueLabel) + "</th></tr></thead>\n<tbody>\n";
    // One row for each header tag as read, with its line number right-aligned; tag and value are
    // escaped, since they come from the log.
    for (const HeaderTag& tag : ack.header) {
        body += "<tr>" + Cell(std::to_string(tag.line), true) + Cell(HtmlText(tag.tag)) +
                Cell(HtmlText(tag.value)) + "</tr>\n";
    }
    body += "</tbody>\n</table>\n</section>\n";
    body += "<p><a href=\"/\">" + Phrase(lang, Msg::kBackHome) + "</a></p>\n";
    // Its address, /logs/ followed by the call's address, is the same one LogLink points at.
    return Page(lang, HtmlText(Say(lang, Msg::kAckPageTitle, {ack.call})),
                "/logs/" + AddressOfCall(ack.call), body);
}

std::string MessagePage(int status, std::string_view title, std::string_view message, Lang lang,
                        const Onward& onward, std::string_view address) {
    // Statuses below 400 get the green banner and message, so 303 shows green and 404 red.
    const bool good = status < 400;
    std::string body = Banner(HtmlText(Say(lang, Msg::kMessageKicker, {std::to_string(status)})),
                              HtmlText(title), "", good);
    body += std::string("<section>\n<p class=\"message") + (good ? " good" : "") +
            "\" id=\"message\">" + HtmlText(message) + "</p>\n";
    // The onward link appears only with an address; address and text are both escaped, the address
    // also for its place inside a quoted attribute.
    if (!onward.address.empty()) {
        body += "<p class=\"onward\"><a id=\"onward\" href=\"" + HtmlText(onward.address) + "\">" +
                HtmlText(onward.text) + "</a></p>\n";
    }
    body += "<p><a href=\"/\">" + Phrase(lang, Msg::kBackHome) + "</a></p>\n</section>\n";
    // The title is escaped here as it was for the banner, since Page inserts it unchanged.
    return Page(lang, HtmlText(title), address, body);
}

} // namespace stats::robot::web
