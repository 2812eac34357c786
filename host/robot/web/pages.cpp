#include "host/robot/web/pages.h"

#include "host/robot/web/call_address.h"
#include "host/robot/web/request_limits.h"
#include "host/robot/web/web_text.h"

namespace stats::robot::web {
namespace {

const char kStyle[] = R"(
:root { --ink: #1d2330; --muted: #5d6675; --line: #e1e4e9; --paper: #ffffff; --wash: #f3f4f7;
  --bad: #b42318; --good: #1a7f37; }
* { box-sizing: border-box; }
body { margin: 0; background: var(--wash); color: var(--ink);
  font: 14px/1.45 system-ui, -apple-system, "Segoe UI", Roboto, "Noto Sans", "DejaVu Sans", Arial,
    sans-serif; font-variant-numeric: tabular-nums; }
main { max-width: 900px; margin: 0 auto; padding: 20px 20px 36px; }
header.banner { padding: 20px 24px; border-radius: 12px; background: #1f2a3d; color: #ffffff; }
.kicker { margin: 0; font-size: 12px; letter-spacing: .08em; text-transform: uppercase; color: #aeb9cc; }
h1 { margin: 2px 0 4px; font-size: 30px; line-height: 1.15; letter-spacing: .02em;
  overflow-wrap: anywhere; }
header.banner p { margin: 0; color: #d8dfeb; }
section { margin: 14px 0 0; padding: 18px 22px; border: 1px solid var(--line); border-radius: 12px;
  background: var(--paper); }
h2 { margin: 0 0 8px; font-size: 18px; }
.lead { margin: 0 0 12px; color: var(--muted); }
table { border-collapse: collapse; width: 100%; }
th, td { padding: 5px 10px; border-bottom: 1px solid var(--line); text-align: left; vertical-align: top;
  overflow-wrap: anywhere; }
thead th { border-bottom: 2px solid var(--line); color: var(--muted); font-size: 12px; font-weight: 600; }
td.number { text-align: right; }
form { display: grid; gap: 10px; }
textarea { width: 100%; min-height: 160px; font: 13px/1.4 ui-monospace, "DejaVu Sans Mono", monospace; }
button { justify-self: start; padding: 8px 18px; border: 0; border-radius: 8px; background: #2f5fa7;
  color: #ffffff; font-size: 15px; font-weight: 600; cursor: pointer; }
.scores { display: flex; flex-wrap: wrap; gap: 10px; }
.card { min-width: 140px; padding: 10px 14px; border: 1px solid var(--line); border-radius: 10px; }
.card .label { display: block; font-size: 12px; color: var(--muted); }
.card .figure { display: block; font-size: 26px; font-weight: 700; }
.agrees { color: var(--good); font-weight: 600; }
.differs { color: var(--bad); font-weight: 600; }
.message { color: var(--bad); font-weight: 600; overflow-wrap: anywhere; }
a { color: #2f5fa7; }
)";

std::string Page(std::string_view title, std::string_view body) {
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n"
                       "<title>";
    page += title;
    page += "</title>\n<style>";
    page += kStyle;
    page += "</style>\n</head>\n<body>\n<main>\n";
    page += body;
    page += "</main>\n</body>\n</html>\n";
    return page;
}

std::string Banner(std::string_view kicker, std::string_view heading, std::string_view note) {
    std::string html = "<header class=\"banner\"><p class=\"kicker\">";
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

std::string Cell(std::string_view html, bool number = false) {
    return std::string(number ? "<td class=\"number\">" : "<td>") + std::string(html) + "</td>";
}

std::string LogLink(std::string_view call) {
    return "<a href=\"/logs/" + HtmlText(AddressOfCall(call)) + "\">" + HtmlText(call) + "</a>";
}

} // namespace

std::string UploadPage(const std::vector<LogListing>& logs, std::size_t maxLogBytes,
                       bool resultsPublished) {
    std::string body = Banner("Velmora championship", "Log robot",
                              "Send your Cabrillo log; the robot shows at once what it read.");
    body +=
        "<section>\n<h2>Send a log</h2>\n<p class=\"lead\">A Cabrillo 2.0 or 3.0 file of at most " +
        SizeText(maxLogBytes) +
        ". A later log of the same station replaces the earlier one.</p>\n"
        "<form method=\"post\" action=\"/logs\" enctype=\"multipart/form-data\">\n"
        "<label>The log file: <input type=\"file\" id=\"log-file\" name=\"log\" "
        "accept=\".cbr,.log,.txt,text/plain\"/></label>\n"
        "<label for=\"log-text\">or paste it here:</label>\n"
        "<textarea id=\"log-text\" name=\"text\" spellcheck=\"false\" "
        "placeholder=\"START-OF-LOG: 3.0\"></textarea>\n"
        "<button type=\"submit\" id=\"send\">Send the log</button>\n</form>\n</section>\n";
    body += "<section>\n<h2>Logs received</h2>\n";
    if (resultsPublished) {
        body += "<p class=\"lead\">The results are out: <a href=\"/results\" "
                "id=\"results-link\">results</a>.</p>\n";
    }
    if (logs.empty()) {
        body += "<p class=\"lead\">No log yet.</p>\n";
    } else {
        body += "<table id=\"logs\">\n<thead><tr><th>Call</th><th>Category</th><th>QSO "
                "lines</th><th>Received (UTC)</th></tr></thead>\n<tbody>\n";
        for (const LogListing& log : logs) {
            body += "<tr>" + Cell(LogLink(log.call)) + Cell(HtmlText(log.category)) +
                    Cell(std::to_string(log.qsoLines), true) + Cell(HtmlText(log.receivedAt)) +
                    "</tr>\n";
        }
        body += "</tbody>\n</table>\n";
    }
    body += "</section>\n";
    return Page("Velmora log robot", body);
}

std::string AcknowledgementPage(const Acknowledgement& ack, bool justStored) {
    std::string note;
    if (justStored) {
        note = ack.replacedEarlier ? "Received and stored; it replaces your earlier log."
                                   : "Received and stored.";
    } else {
        note = "Your log as the robot read it.";
    }
    if (!ack.receivedAt.empty()) {
        note += " Received " + HtmlText(ack.receivedAt) + " UTC.";
    }
    std::string body = Banner("Acknowledgement", HtmlText(ack.call), note);

    const bool agrees = ack.claimed == std::to_string(ack.computed);
    body += "<section>\n<h2>Score</h2>\n<div class=\"scores\">"
            "<div class=\"card\"><span class=\"label\">claimed</span><span class=\"figure\" "
            "id=\"claimed\">" +
            (ack.claimed.empty() ? std::string("none") : HtmlText(ack.claimed)) +
            "</span></div><div class=\"card\"><span class=\"label\">computed by the contest's "
            "rules</span><span class=\"figure\" id=\"computed\">" +
            std::to_string(ack.computed) +
            "</span></div><div class=\"card\"><span "
            "class=\"label\">QSO lines</span><span "
            "class=\"figure\" id=\"qso-lines\">" +
            std::to_string(ack.qsoLines) + "</span></div></div>\n<p class=\"" +
            (agrees ? "agrees\">The claimed score agrees with the computed one."
                    : "differs\">The claimed score differs from the computed one.") +
            "</p>\n";
    if (ack.xQsoLines > 0) {
        body += "<p class=\"lead\">" + std::to_string(ack.xQsoLines) +
                " X-QSO lines, which do not count for this log.</p>\n";
    }
    body += "</section>\n";

    body += "<section>\n<h2>Lines the robot could not read</h2>\n";
    if (ack.problems.empty()) {
        body += "<p class=\"lead\" id=\"problems-none\">None: every line was read.</p>\n";
    } else {
        body += "<table id=\"problems\">\n<thead><tr><th>Line</th><th>Why</th></tr></thead>\n"
                "<tbody>\n";
        for (const LineProblem& problem : ack.problems) {
            body += "<tr>" + Cell(std::to_string(problem.line), true) +
                    Cell(HtmlText(problem.reason)) + "</tr>\n";
        }
        body += "</tbody>\n</table>\n";
    }
    body += "</section>\n";

    body += "<section>\n<h2>Header as read</h2>\n<table id=\"header\">\n<thead><tr><th>Line</th>"
            "<th>Tag</th><th>Value</th></tr></thead>\n<tbody>\n";
    for (const HeaderTag& tag : ack.header) {
        body += "<tr>" + Cell(std::to_string(tag.line), true) + Cell(HtmlText(tag.tag)) +
                Cell(HtmlText(tag.value)) + "</tr>\n";
    }
    body += "</tbody>\n</table>\n</section>\n";
    body += "<p><a href=\"/\">Back to the log robot</a></p>\n";
    return Page(HtmlText(ack.call) + " acknowledgement", body);
}

std::string MessagePage(int status, std::string_view title, std::string_view message) {
    std::string body = Banner("Log robot: " + std::to_string(status), HtmlText(title), "");
    body += "<section>\n<p class=\"message\" id=\"message\">" + HtmlText(message) +
            "</p>\n<p><a href=\"/\">Back to the log robot</a></p>\n</section>\n";
    return Page(HtmlText(title), body);
}

} // namespace stats::robot::web
