/*
 * Builds the contest page as one self-contained HTML string. RenderContestPage reads the summary,
 * works out the figures, gives each of the figures' bands a CSS class "bN" with its colour, and
 * then joins the sections in a fixed order. Every section reads the same ContestFigures, so band
 * index b names the same band in each table, swatch, meter and chart. Names and titles go through
 * Html or HtmlCp1251 before they enter the page; the summary's cells are inserted as read, since
 * ReadRow accepts only digits and a leading minus.
 */
#include "host/player/contest_page.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iterator>

#include "base/file_names.h"
#include "host/html/html_escape.h"
#include "host/logs/cp1251.h"
#include "host/player/contest_figures.h"
#include "host/player/html_text.h"
#include "host/player/player_report.h"
#include "host/player/refusal_groups.h"
#include "host/player/round_chart.h"
#include "log/round_check.h"
#include "rules/bands.h"
#include "rules/region.h"

namespace stats::player {
namespace {

// `fill` colours a band's cells, meters and chart bars; `ink` is the text colour written on top of
// it.
struct BandColour {
    std::string_view band;
    const char* fill;
    const char* ink; // for a count written on the fill
};

// The usual contest bands keep their colours whatever else a log holds, so
// that two pages compare at a glance; other band names take the spare ones.
constexpr BandColour kBandColours[] = {
    {band::k160m, "#3b6ea5", "#ffffff"}, {band::k80m, "#e8852a", "#1d2330"},
    {band::k40m, "#3d8f4a", "#ffffff"},  {band::k30m, "#8e5ea2", "#ffffff"},
    {band::k20m, "#c8463f", "#ffffff"},  {band::k17m, "#2a8f89", "#ffffff"},
    {band::k15m, "#e2b53e", "#1d2330"},  {band::k12m, "#e58fb0", "#1d2330"},
    {band::k10m, "#8c6a4f", "#ffffff"},  {band::k6m, "#6f7785", "#ffffff"},
    {band::k2m, "#5e5aa8", "#ffffff"},
};
// The band field is empty because ColoursOf never matches these by name; they are handed out in
// turn to bands not found in kBandColours.
constexpr BandColour kSpareColours[] = {
    {"", "#7a9f35", "#ffffff"}, {"", "#b5527f", "#ffffff"}, {"", "#8fb8de", "#1d2330"},
    {"", "#c9a27e", "#1d2330"}, {"", "#4b4f8c", "#ffffff"}, {"", "#9aa3ad", "#1d2330"},
};

// The page's fixed stylesheet. RenderContestPage appends one rule per band class after it, which
// is why the "bN" classes carry no rules here.
const char kStyle[] = R"(
:root { --ink: #1d2330; --muted: #5d6675; --line: #e1e4e9; --paper: #ffffff; --wash: #f3f4f7;
  --miss: #eef0f3; --miss-line: #c9ced6; --bad: #b42318; --good: #1a7f37; --warn: #9a5b00; }
* { box-sizing: border-box; }
body { margin: 0; background: var(--wash); color: var(--ink);
  font: 14px/1.45 system-ui, -apple-system, "Segoe UI", Roboto, "Noto Sans", "DejaVu Sans",
    "Liberation Sans", Arial, sans-serif;
  font-variant-numeric: tabular-nums; }
main { max-width: 1000px; margin: 0 auto; padding: 20px 20px 36px; }
header.station { display: flex; flex-wrap: wrap; align-items: flex-end; justify-content: space-between;
  gap: 16px; padding: 22px 24px; border-radius: 12px; background: #1f2a3d; color: #ffffff; }
.kicker { margin: 0; font-size: 12px; letter-spacing: .08em; text-transform: uppercase; color: #aeb9cc; }
h1 { margin: 2px 0 6px; font-size: 34px; line-height: 1.1; letter-spacing: .03em; }
.station dl { display: grid; grid-template-columns: auto auto; gap: 2px 12px; margin: 0;
  color: #d8dfeb; }
.station dt { color: #aeb9cc; }
.station dd { margin: 0; overflow-wrap: anywhere; }
.scores { display: flex; gap: 10px; }
.score-card { min-width: 120px; padding: 10px 14px; border-radius: 10px; background: #2c3a52; text-align: right; }
.score-card .label { display: block; font-size: 12px; color: #aeb9cc; }
.score-card .figure { display: block; font-size: 30px; font-weight: 700; line-height: 1.15; }
.verdict { display: block; margin-top: 2px; font-size: 12px; font-weight: 600; }
.verdict.agrees { color: #7ee29b; }
.verdict.differs { color: #ffb4a8; }
.tallies { display: grid; grid-template-columns: repeat(auto-fit, minmax(150px, 1fr)); gap: 10px;
  margin: 14px 0 0; }
.tally { padding: 10px 14px; border: 1px solid var(--line); border-radius: 10px; background: var(--paper); }
.tally .figure { display: block; font-size: 24px; font-weight: 700; }
.tally .label { display: block; font-weight: 600; }
.tally .note { display: block; color: var(--muted); font-size: 12px; }
.tally.bad .figure { color: var(--bad); }
section { margin: 14px 0 0; padding: 18px 22px; border: 1px solid var(--line); border-radius: 12px;
  background: var(--paper); }
h2 { margin: 0 0 2px; font-size: 18px; }
h3 { margin: 16px 0 6px; font-size: 15px; }
.lead { margin: 0 0 12px; color: var(--muted); }
table { border-collapse: collapse; }
.data th, .data td { padding: 5px 10px; border-bottom: 1px solid var(--line); text-align: left;
  vertical-align: top; }
.data thead th { border-bottom: 2px solid var(--line); color: var(--muted); font-size: 12px;
  font-weight: 600; white-space: nowrap; }
.listing { width: 100%; }
.listing td { white-space: nowrap; }
.listing td.reason, .listing td.warning { white-space: normal; }
.data .n { text-align: right; }
.data tfoot td, .data tfoot th { border-top: 2px solid var(--line); border-bottom: 0; font-weight: 700; }
.data tr.score td, .data tr.score th { border: 0; font-size: 16px; }
.swatch { display: inline-block; width: 11px; height: 11px; margin-right: 6px; border-radius: 3px;
  vertical-align: -1px; }
.legend { display: flex; flex-wrap: wrap; gap: 6px 18px; margin: 0 0 10px; padding: 0; list-style: none; }
.legend .muted { color: var(--muted); }
.band-tallies { display: grid; grid-template-columns: repeat(auto-fill, minmax(170px, 1fr)); gap: 8px;
  margin: 0 0 14px; }
.band-tally { padding: 8px 10px; border: 1px solid var(--line); border-radius: 8px; }
.band-tally .name { font-weight: 700; }
.band-tally .counts { display: block; font-size: 13px; }
.band-tally .missing { color: var(--bad); }
.meter { height: 6px; margin-top: 6px; border-radius: 3px; background: var(--miss); overflow: hidden; }
.meter span { display: block; height: 100%; }
.grid { margin: 0 0 4px; }
.grid th, .grid td { width: 36px; height: 24px; padding: 0; text-align: center; font-size: 12px; }
.grid td { border: 2px solid var(--paper); border-radius: 5px; font-weight: 700; }
.grid td.miss { background: var(--miss); outline: 1px dashed var(--miss-line); outline-offset: -3px; }
.grid thead th, .grid .codes th { font-weight: 700; color: var(--ink); padding-top: 8px; }
.grid .codes th.nowhere { color: var(--bad); text-decoration: underline dotted; }
.grid th.band { width: 62px; padding-right: 8px; text-align: right; white-space: nowrap; font-weight: 600; }
.key { display: flex; flex-wrap: wrap; gap: 6px 18px; margin: 10px 0 0; color: var(--muted); font-size: 13px; }
.key .cell { display: inline-block; width: 22px; height: 16px; margin-right: 6px; border-radius: 4px;
  vertical-align: -3px; }
.key .cell.miss { background: var(--miss); outline: 1px dashed var(--miss-line); outline-offset: -3px; }
.key .nowhere { color: var(--bad); font-weight: 700; text-decoration: underline dotted; }
.chart-frame, .table-frame { overflow-x: auto; }
.chart text { font-family: inherit; }
.chart .tick { font-size: 11px; fill: var(--muted); }
.chart .date { font-weight: 600; }
.chart .axis-title { font-size: 11px; font-weight: 700; fill: var(--muted); }
.chart .value { font-size: 11px; font-weight: 700; fill: var(--ink); }
.chart .value.zero { fill: var(--bad); }
.chart .grid { stroke: var(--line); stroke-width: 1; }
.chart .axis, .chart .tick-mark { stroke: #9aa3ad; stroke-width: 1; }
.chart .empty { fill: #fbeceb; stroke: #f1c4bf; stroke-dasharray: 3 3; }
.chart .gap line { stroke: #9aa3ad; stroke-dasharray: 2 3; }
.chart .gap path { stroke: #6f7785; fill: none; stroke-width: 1.5; }
.bar-share { display: inline-block; width: 120px; height: 8px; border-radius: 4px; background: var(--miss);
  overflow: hidden; vertical-align: 1px; }
.bar-share span { display: block; height: 100%; }
.bar-share .plain { background: #5d6675; }
.warning { color: var(--bad); font-weight: 600; }
.reasons { margin: 0 0 10px; padding-left: 22px; }
.reason { color: var(--bad); }
.none { color: var(--good); font-weight: 600; }
.raw { padding: 10px; background: var(--wash); border-radius: 6px; overflow-x: auto; }
footer { margin: 16px 4px 0; color: var(--muted); font-size: 12px; }
)";

// The class of the figures' band b: "b0", "b1" and so on, defined for each band in
// RenderContestPage.
std::string BandClass(std::size_t band) {
    return "b" + std::to_string(band);
}

// The colours of the figures' bands, in their order.
std::vector<const BandColour*> ColoursOf(const std::vector<std::string>& bands) {
    std::vector<const BandColour*> colours;
    std::size_t spare = 0;
    for (const std::string& band : bands) {
        // The match is by exact name, so a band written any other way takes a spare colour.
        const auto known = std::find_if(std::begin(kBandColours), std::end(kBandColours),
                                        [&](const BandColour& c) { return band == c.band; });
        if (known != std::end(kBandColours)) {
            colours.push_back(known);
        } else {
            // The spare colours cycle: the seventh unknown band reuses the first spare colour.
            colours.push_back(&kSpareColours[spare++ % std::size(kSpareColours)]);
        }
    }
    return colours;
}

std::string Swatch(std::size_t band) {
    return "<span class=\"swatch " + BandClass(band) + "\"></span>";
}

// The band's name as a label, its colour before it.
std::string BandLabel(const ContestFigures& f, std::size_t band) {
    // An empty band name still gets a visible label, so its row or cell is not left blank.
    const std::string name = f.bands[band].empty() ? "(no band)" : HtmlCp1251(f.bands[band]);
    return Swatch(band) + name;
}

int Percent(long long part, long long whole) {
    // Integer rounding to the nearest whole, with halves rounded up: 1 of 3 gives (200+3)/6 = 33,
    // and 1 of 8 gives 208/16 = 13. A whole of 0 gives 0 instead of dividing by zero.
    return whole == 0 ? 0 : static_cast<int>((part * 200 + whole) / (2 * whole));
}

// The score the module computed: its answer, else (after a report, when it
// answers -1) its summary's Score line.
std::string ComputedScore(const PlayerRun& input, const SummaryTable& summary) {
    // A negative answer means the module gave no score, so the summary's Score line is used
    // instead.
    if (input.result >= 0) {
        return std::to_string(input.result);
    }
    // When the summary was read, the score row holds exactly one cell. An empty result leaves the
    // score shown as a dash and marks it as one that cannot be compared.
    return summary.read ? summary.score.cells[0] : std::string();
}

// A whole decimal number, blanks around it allowed.
bool ReadNumber(const std::string& text, long long& value) {
    // strtoll skips leading whitespace itself; the loop below allows trailing spaces. Anything
    // else after the digits, or no digits at all, fails, so "12 " reads as 12 while "12x" and ""
    // are refused.
    const char* start = text.c_str();
    char* end = nullptr;
    // errno is cleared first because strtoll sets it only on overflow and never resets it.
    errno = 0;
    value = std::strtoll(start, &end, 10);
    while (*end == ' ') {
        ++end;
    }
    return end != start && *end == '\0' && errno == 0;
}

std::string Tally(const std::string& figure, const std::string& label, const std::string& note,
                  bool bad = false) {
    // `bad` adds a class that colours the figure red.
    return std::string("<div class=\"tally") + (bad ? " bad" : "") + "\"><span class=\"figure\">" +
           figure + "</span><span class=\"label\">" + label + "</span><span class=\"note\">" +
           note + "</span></div>\n";
}

std::string Station(const PlayerRun& input, const SummaryTable& summary) {
    const std::string kicker = summary.read && !summary.title.empty()
                                   ? HtmlCp1251(summary.title) + " &#183; contest report"
                                   : std::string("Contest report");
    std::string html = "<header class=\"station\">\n<div>\n<p class=\"kicker\">" + kicker +
                       "</p>\n<h1>" + HtmlCp1251(input.ownCall) + "</h1>\n";
    html += "<dl><dt>Log file</dt><dd>" + HtmlCp1251(LogFileName(input)) + "</dd>";
    html += std::string("<dt>Read as</dt><dd>") +
            ((input.kind == LogKind::kCabrillo) ? "Cabrillo" : "ADIF") +
            "</dd></dl>\n</div>\n<div class=\"scores\">\n";
    const std::string computed = ComputedScore(input, summary);
    const std::string shown = computed.empty() ? "&#8212;" : computed;
    // Only a Cabrillo log carries a claimed score to compare with. For other logs, the computed
    // score stands alone under the "Claimed score" label.
    if ((input.kind == LogKind::kCabrillo)) {
        const std::string claimed =
            input.claimedScore.empty() ? "&#8212;" : HtmlCp1251(input.claimedScore);
        long long claim = 0;
        long long score = 0;
        std::string verdict;
        // Checked in this order: no claim; a claim or computed score that is not a whole number
        // (an empty computed score included); equal; otherwise the signed difference. A claim of
        // 1200 against a computed 1250 gives "+50 against the claim".
        if (input.claimedScore.empty()) {
            verdict = "<span class=\"verdict differs\">the log claims none</span>";
        } else if (!ReadNumber(input.claimedScore, claim) || !ReadNumber(computed, score)) {
            verdict = "<span class=\"verdict differs\">cannot be compared</span>";
        } else if (score == claim) {
            verdict = "<span class=\"verdict agrees\">agrees with the claim</span>";
        } else {
            verdict = "<span class=\"verdict differs\">" +
                      std::string(score > claim ? "+" : "&#8722;") +
                      std::to_string(score > claim ? score - claim : claim - score) +
                      " against the claim</span>";
        }
        html += "<div class=\"score-card\"><span class=\"label\">Claimed in the log</span>"
                "<span class=\"figure\">" +
                claimed + "</span></div>\n";
        html += "<div class=\"score-card\"><span class=\"label\">Computed by the module</span>"
                "<span class=\"figure\">" +
                shown + "</span>" + verdict + "</div>\n";
    } else {
        html += "<div class=\"score-card\"><span class=\"label\">Claimed score</span>"
                "<span class=\"figure\">" +
                shown + "</span></div>\n";
    }
    html += "</div>\n</header>\n";
    return html;
}

std::string Tallies(const PlayerRun& input, const ContestFigures& f, const SummaryTable& summary) {
    // Already-held records count as accepted along with the stored ones; refused adds up the two
    // kinds of refusal.
    const int accepted = f.stored + f.alreadyHeld;
    const int refused = f.refusedWithLine + f.refusedNoRegion;
    std::string html = "<div class=\"tallies\">\n";
    html += Tally(std::to_string(f.records), "Records", "QSO records in the log");
    html += Tally(std::to_string(accepted), "Accepted",
                  f.alreadyHeld == 0 ? "the module answered 1 for each"
                                     : std::to_string(f.alreadyHeld) + " of them held already");
    html +=
        Tally(std::to_string(refused), "Refused",
              std::to_string(f.refusedWithLine) + " in " + HtmlCp1251(UbnFileName(input.ownCall)) +
                  ", " + std::to_string(f.refusedNoRegion) + " without a region",
              refused > 0);
    html += Tally(std::to_string(f.notPlayed), "Not played", "records the player could not use",
                  f.notPlayed > 0);
    // cells[0] exists whenever the summary was read, since ReadRow requires at least one number
    // per row.
    html += Tally(summary.read ? summary.total.cells[0] : "&#8212;", "Stored",
                  "QSOs in the module's log (its Total)");
    html += "</div>\n";
    return html;
}

std::string GroupItem(const ReasonGroup& group) {
    // `rest` starts at the group's count and loses each named cause, so "others" holds what the
    // unnamed causes add up to; it is written only when more causes exist than kNamedAtMost.
    std::string html = "<li><strong>" + Thousands(group.count) + "</strong> " + Html(group.reason);
    int rest = group.count;
    for (std::size_t i = 0; i < group.causes.size() && i < kNamedAtMost; ++i) {
        html += (i == 0 ? ": " : ", ") + Html(group.causes[i].name) + " " +
                Thousands(group.causes[i].count);
        rest -= group.causes[i].count;
    }
    if (group.causes.size() > kNamedAtMost) {
        html += ", others " + Thousands(rest);
    }
    return html + "</li>";
}

// Why records did not count, as a whole, before the line-by-line account;
// and a log that spans more than the contest's days.
std::string WhySection(const PlayerRun& input) {
    const RefusalGroups groups = input.tally.Refusals().Groups();
    const std::string note = input.tally.Span().Note();
    // The section is left out entirely when no record failed to count and the span adds no note.
    if (groups.refused + groups.notPlayed + groups.alreadyHeld == 0 && note.empty()) {
        return std::string();
    }
    std::string html = "<section id=\"why\">\n<h2>Why records did not count</h2>\n";
    if (!note.empty()) {
        html += "<p class=\"warning\">" + Html(note) + "</p>\n";
    }
    // A kind with no records writes nothing, not even its heading line.
    auto list = [&](int count, const char* what, const std::vector<ReasonGroup>& reasons) {
        if (count == 0) {
            return;
        }
        html += "<p class=\"lead\"><strong>" + Thousands(count) + "</strong> " + what +
                "</p>\n<ul class=\"reasons\">";
        for (const ReasonGroup& group : reasons) {
            html += GroupItem(group);
        }
        html += "</ul>\n";
    };
    list(groups.refused, "refused by the module:", groups.refusals);
    list(groups.notPlayed, "not played:", groups.notPlayedReasons);
    if (groups.alreadyHeld > 0) {
        html += "<p class=\"lead\"><strong>" + Thousands(groups.alreadyHeld) +
                "</strong> already held: the module held an equal QSO.</p>\n";
    }
    // A non-zero stoppedAt means playing ended early; the message tells whether the player ran out
    // of memory or the module stopped taking QSOs.
    if (input.stoppedAt != 0) {
        html += std::string("<p class=\"warning\">") +
                (input.playerOutOfMemory ? "The player ran out of memory at record "
                                         : "The module stopped taking QSOs at record ") +
                std::to_string(input.stoppedAt) + ": the records after it were not played.</p>\n";
    }
    return html + "</section>\n";
}

std::string SummarySection(const PlayerRun& input, const SummaryTable& summary,
                           const ContestFigures& f) {
    std::string html = "<section id=\"summary\">\n<h2>Score summary</h2>\n";
    // An unread summary is shown as the module wrote it, escaped, in a preformatted block, and the
    // table below is skipped.
    if (!summary.read) {
        html += "<p class=\"lead\">The module's summary, as it returned it:</p>\n<pre "
                "class=\"raw\">" +
                HtmlCp1251(input.summaryText) + "</pre>\n</section>\n";
        return html;
    }
    html += "<p class=\"lead\">As the module returned it: bands in its order, every figure its "
            "own.</p>\n<div class=\"table-frame\">\n<table class=\"data "
            "summary\">\n<thead><tr><th>Band</th>";
    for (const std::string& column : summary.columns) {
        html += "<th class=\"n\">" + HtmlCp1251(column) + "</th>";
    }
    // Each band's share of the points, from the module's own figures.
    const auto points = std::find(summary.columns.begin(), summary.columns.end(), "Points");
    // Computed even when there is no "Points" column; it is used only after the `shares` test,
    // whose && stops before the index when the column is missing.
    const std::size_t pointsColumn = static_cast<std::size_t>(points - summary.columns.begin());
    long long totalPoints = 0;
    // Shares need a "Points" column, a readable total and a total above zero, so that Percent
    // divides by a real total.
    const bool shares = points != summary.columns.end() &&
                        ReadNumber(summary.total.cells[pointsColumn], totalPoints) &&
                        totalPoints > 0;
    html += shares ? "<th>Share of the points</th>" : "";
    html += "</tr></thead>\n<tbody>\n";
    for (std::size_t b = 0; b < summary.bands.size(); ++b) {
        // BandLabel(f, b) depends on the figures' bands starting with the summary's bands in the
        // summary's order.
        html += "<tr><th>" + BandLabel(f, b) + "</th>";
        for (const std::string& cell : summary.bands[b].cells) {
            html += "<td class=\"n\">" + cell + "</td>";
        }
        long long bandPoints = 0;
        // A band whose points cell does not read as a number gets an empty cell, which keeps the
        // columns aligned.
        if (shares && ReadNumber(summary.bands[b].cells[pointsColumn], bandPoints)) {
            const int share = Percent(bandPoints, totalPoints);
            html += "<td><span class=\"bar-share\"><span class=\"" + BandClass(b) +
                    "\" style=\"width:" + std::to_string(std::clamp(share, 0, 100)) +
                    "%\"></span></span> " + std::to_string(share) + "%</td>";
        } else if (shares) {
            html += "<td></td>";
        }
        html += "</tr>\n";
    }
    html += "</tbody>\n<tfoot>\n<tr><th>" + HtmlCp1251(summary.total.label) + "</th>";
    for (const std::string& cell : summary.total.cells) {
        html += "<td class=\"n\">" + cell + "</td>";
    }
    html += shares ? "<td></td>" : "";
    html += "</tr>\n<tr class=\"score\"><th>" + HtmlCp1251(summary.score.label) +
            "</th><td class=\"n\">" + summary.score.cells[0] +
            "</td></tr>\n</tfoot>\n</table>\n</div>\n";
    html += "</section>\n";
    return html;
}

// Codes per row of the grid: regions are written in chunks of this many, each one a tbody of its
// own.
constexpr std::size_t kCodesPerRow = 22;

std::string RegionSection(const ContestFigures& f) {
    const std::size_t regions = f.regions.size();
    std::string html = "<section id=\"regions\">\n<h2>Regions by band</h2>\n<p class=\"lead\">" +
                       std::to_string(f.workedOnAnyBand) + " of " + std::to_string(regions) +
                       " regions worked on at least one band; each region counts once on every "
                       "band it is worked on.</p>\n";
    // No bands means no stored QSO and no summary bands, so there is no grid to draw.
    if (f.bands.empty()) {
        html += "<p>No QSO was stored, so no region was worked.</p>\n</section>\n";
        return html;
    }
    html += "<div class=\"band-tallies\">\n";
    for (std::size_t b = 0; b < f.bands.size(); ++b) {
        const int worked = f.workedPerBand[b];
        // missing = all regions minus those worked on this band; the meter's width is the worked
        // share, e.g. 30 of 75 regions gives 40%.
        html += "<div class=\"band-tally\"><span class=\"name\">" + BandLabel(f, b) +
                "</span><span class=\"counts\">" + std::to_string(worked) +
                " worked &#183; <span class=\"missing\">" +
                std::to_string(static_cast<int>(regions) - worked) +
                " missing</span></span><div class=\"meter\"><span class=\"" + BandClass(b) +
                "\" style=\"width:" + std::to_string(Percent(worked, static_cast<int>(regions))) +
                "%\"></span></div></div>\n";
    }
    html += "</div>\n<table class=\"grid\">\n";
    for (std::size_t start = 0; start < regions; start += kCodesPerRow) {
        // The last chunk can be shorter; for example, 75 regions give chunks of 22, 22, 22 and 9.
        const std::size_t end = std::min(regions, start + kCodesPerRow);
        html += "<tbody>\n<tr class=\"codes\"><th></th>";
        for (std::size_t r = start; r < end; ++r) {
            const std::vector<int>& counts = f.regionCount[r];
            // A region with zero on every band is marked in its code cell; a region that has no
            // bands at all would also count, but the early return above rules that out.
            const bool nowhere =
                std::all_of(counts.begin(), counts.end(), [](int count) { return count == 0; });
            html += nowhere ? "<th class=\"nowhere\" title=\"" + std::string(f.regions[r]) +
                                  ": not worked on any band\">"
                            : std::string("<th>");
            html += std::string(f.regions[r]) + "</th>";
        }
        html += "</tr>\n";
        for (std::size_t b = 0; b < f.bands.size(); ++b) {
            const std::string band = HtmlCp1251(f.bands[b]);
            html += "<tr><th class=\"band\">" + BandLabel(f, b) + "</th>";
            for (std::size_t r = start; r < end; ++r) {
                const int count = f.regionCount[r][b];
                const std::string where = std::string(f.regions[r]) + " on " + band;
                if (count == 0) {
                    html += "<td class=\"miss\" title=\"" + where + ": not worked\"></td>";
                } else {
                    html += "<td class=\"" + BandClass(b) + "\" title=\"" + where + ": " +
                            Counted(count, "QSO") + "\">" + std::to_string(count) + "</td>";
                }
            }
            html += "</tr>\n";
        }
        html += "</tbody>\n";
    }
    // The key borrows band 0's colour as its example of a worked cell; at least one band exists
    // here because of the early return.
    html += "</table>\n<p class=\"key\"><span><span class=\"cell " + BandClass(0) +
            "\"></span>worked: the number of QSOs</span><span><span class=\"cell "
            "miss\"></span>not worked on that band</span><span><span "
            "class=\"nowhere\">XX</span> not worked on any band</span></p>\n</section>\n";
    return html;
}

std::string RoundSection(const ContestFigures& f, const std::vector<std::string>& bandClass) {
    std::string html = "<section id=\"rounds\">\n<h2>QSOs per round</h2>\n<p class=\"lead\">";
    const std::string svg = RoundChartSvg(f, bandClass);
    // An empty SVG means there is no round to draw, so the lead paragraph is closed with that
    // remark.
    if (svg.empty()) {
        return html + "No stored QSO falls in a round.</p>\n</section>\n";
    }
    // Empty rounds can only lie between the first round with a QSO and the last, since the ends
    // were trimmed.
    int empty = 0;
    for (const RoundBar& bar : f.rounds) {
        empty += bar.total == 0 ? 1 : 0;
    }
    html += "Stored QSOs in each 20-minute round of the contest period (UTC), by band: " +
            Counted(static_cast<int>(f.rounds.size()), "round") + ", " +
            (empty == 0 ? std::string("none") : std::to_string(empty)) + " of them empty.";
    if (f.outsideRounds > 0) {
        html += " Outside the chart: " + Counted(f.outsideRounds, "QSO") +
                " at minute 59, which is in no round.";
    }
    if (f.undated > 0) {
        html += " Outside the chart: " + Counted(f.undated, "QSO") + " without a date and time.";
    }
    html += "</p>\n<ul class=\"legend\">";
    for (std::size_t b = 0; b < f.bands.size(); ++b) {
        html += "<li>" + BandLabel(f, b) + " <span class=\"muted\">" +
                std::to_string(f.qsosPerBand[b]) + "</span></li>";
    }
    html += "<li><span class=\"swatch\" style=\"background:#fbeceb;outline:1px dashed "
            "#f1c4bf\"></span>no QSO in the round</li></ul>\n<div class=\"chart-frame\">\n" +
            svg + "\n</div>\n</section>\n";
    return html;
}

std::string ModeSection(const ContestFigures& f) {
    std::string html = "<section id=\"modes\">\n<h2>Modes</h2>\n";
    if (f.modes.empty()) {
        return html + "<p>No QSO was stored.</p>\n</section>\n";
    }
    html += "<p class=\"lead\">Stored QSOs by mode and band.</p>\n<div "
            "class=\"table-frame\">\n<table class=\"data\">\n<thead><tr><th>Mode</th>";
    for (std::size_t b = 0; b < f.bands.size(); ++b) {
        html += "<th class=\"n\">" + BandLabel(f, b) + "</th>";
    }
    html += "<th class=\"n\">QSOs</th><th>Share</th></tr></thead>\n<tbody>\n";
    for (const ModeRow& mode : f.modes) {
        html += "<tr><th>" + Html(mode.mode) + "</th>";
        for (const int count : mode.perBand) {
            html += "<td class=\"n\">" + std::to_string(count) + "</td>";
        }
        // The share is of all stored QSOs; with none stored, Percent gives 0.
        const int share = Percent(mode.total, f.stored);
        html += "<td class=\"n\">" + std::to_string(mode.total) +
                "</td><td><span class=\"bar-share\"><span class=\"plain\" style=\"width:" +
                std::to_string(share) + "%\"></span></span> " + std::to_string(share) +
                "%</td></tr>\n";
    }
    html += "</tbody>\n<tfoot><tr><th>All</th>";
    for (const int count : f.qsosPerBand) {
        html += "<td class=\"n\">" + std::to_string(count) + "</td>";
    }
    // The footer's cells are qsosPerBand and `stored`, so they match the band columns of every
    // mode row.
    html += "<td class=\"n\">" + std::to_string(f.stored) +
            "</td><td></td></tr></tfoot>\n</table>\n</div>\n</section>\n";
    return html;
}

// Where a record stands: its line in a Cabrillo file, whose user finds it by
// line; else its number among the records.
std::string PlaceOf(const RecordAccount& q) {
    // A line of 0 means no line is known, so the record's number is shown instead.
    return std::to_string(q.line != 0 ? q.line : q.number);
}

std::string PlaceTitle(const PlayerRun& input) {
    return input.kind == LogKind::kCabrillo ? "Line" : "Record";
}

std::string QsoLine(const ContestFigures& f, const RoundQso& q) {
    // A Cabrillo line shows as "line N", any other record as "#N".
    return (q.line != 0 ? "line " : "#") + std::to_string(q.line != 0 ? q.line : q.number) + " " +
           DateTimeText(q.time) + " " + Html(f.bands[q.band]);
}

std::string RepeatSection(const ContestFigures& f) {
    std::string html = "<section id=\"repeats\">\n<h2>Repeats in one round</h2>\n";
    if (f.repeats.empty()) {
        return html + "<p class=\"none\">None: no station was stored twice in one mode within a "
                      "round.</p>\n</section>\n";
    }
    int extra = 0;
    for (const RepeatGroup& group : f.repeats) {
        // Each group adds its QSOs after the first: a group of 3 adds 2 warnings.
        extra += static_cast<int>(group.qsos.size()) - 1;
    }
    html += "<p class=\"lead\">The same call in the same mode stored again within one round, on "
            "any band: the round check warns of each one after the first (" +
            Counted(extra, "QSO") +
            ").</p>\n<div class=\"table-frame\">\n<table class=\"data "
            "listing\">\n<thead><tr><th>Round (UTC)</th><th>Call</th>"
            "<th>Mode</th><th>QSOs</th><th>The round check's warning</th></tr></thead>\n<tbody>\n";
    // At most kKeptAtMost groups are listed; the count of the rest follows the table.
    for (std::size_t shown = 0; shown < f.repeats.size() && shown < RunTally::kKeptAtMost;
         ++shown) {
        const RepeatGroup& group = f.repeats[shown];
        const RoundBar& round = group.round;
        CivilTime last = round.first;
        // The last minute of the round: a 20-minute round starting at 12:00 ends at 12:19.
        last.minute += round.minutes - 1;
        html += "<tr><td>" + DateText(round.first) + " " + HourMinuteText(round.first) + "&#8211;" +
                HourMinuteText(last) + "</td><td>" + Html(group.call) + "</td><td>" +
                Html(group.mode) + "</td><td>";
        for (std::size_t i = 0; i < group.qsos.size(); ++i) {
            html += (i == 0 ? "" : "<br/>") + QsoLine(f, group.qsos[i]);
        }
        // The warning is the round check's own text in Windows-1251, marked as Russian for the
        // browser.
        html += "</td><td class=\"warning\" lang=\"ru\">" + HtmlCp1251(RepeatWarning(group.call)) +
                "</td></tr>\n";
    }
    html += "</tbody>\n</table>\n</div>\n";
    if (f.repeats.size() > RunTally::kKeptAtMost) {
        html += "<p class=\"lead\">&#8230; and " +
                Thousands(static_cast<long long>(f.repeats.size() - RunTally::kKeptAtMost)) +
                " more repeats not shown here: the first " +
                Thousands(static_cast<long long>(RunTally::kKeptAtMost)) + " are above.</p>\n";
    }
    html += "</section>\n";
    return html;
}

// The record's date and time; as the log writes them when they are no valid
// date-time.
std::string WhenText(const RecordAccount& q) {
    const std::string text = DateTimeText(q.time);
    // When the time is no valid date-time, DateTimeText gives an empty string, and the record's
    // own text is shown escaped instead.
    return text.empty() ? Html(q.timeAsWritten) : text;
}

// Why the module refused a QSO without a line of its own.
std::string NoRegionReason(const RecordAccount& q) {
    const std::string_view key = RegionKey(q.call);
    // With a key shorter than 2 characters, the reason points to the call's length, not to the
    // region table.
    if (key.size() < 2) {
        return "home-country call too short for a region key";
    }
    return "home-country call; its key &#8220;" + Html(key) + "&#8221; names no region";
}

// One table of the account: the records of one outcome, as many as the run
// kept of them; `count` is how many there were, and `listedIn` names the
// file that lists them all.
std::string AccountTable(const PlayerRun& input, RecordOutcome outcome, int count,
                         const std::string& title, const std::string& listedIn, bool showQso) {
    std::vector<const RecordAccount*> rows;
    bool names = false;
    // Only the records the tally kept are listed, so `rows` can be shorter than `count`.
    for (const RecordAccount& q : input.tally.Kept()) {
        if (q.outcome == outcome) {
            rows.push_back(&q);
            // The Name column appears only when a listed record of this outcome has a name.
            names = names || !q.name.empty();
        }
    }
    // A count of zero gives no table at all, not even its heading.
    if (count == 0) {
        return std::string();
    }
    std::string html = "<h3>" + title + " (" + Thousands(count) +
                       ")</h3>\n<div class=\"table-frame\">\n<table class=\"data "
                       "listing\">\n<thead><tr><th class=\"n\">" +
                       PlaceTitle(input) + "</th><th>Call</th><th>Date and time (UTC)</th>";
    if (showQso) {
        html += "<th>Band</th><th>Mode</th><th class=\"n\">kHz</th>";
    }
    if (names) {
        html += "<th>Name</th>";
    }
    html += "<th>Reason</th></tr></thead>\n<tbody>\n";
    for (const RecordAccount* q : rows) {
        html += "<tr><td class=\"n\">" + PlaceOf(*q) + "</td><td>" + Html(q->call) + "</td><td>" +
                WhenText(*q) + "</td>";
        if (showQso) {
            html += "<td>" + Html(q->band) + "</td><td>" + Html(q->mode) + "</td><td class=\"n\">" +
                    KhzText(q->freqHz) + "</td>";
        }
        if (names) {
            html += "<td>" + Html(q->name) + "</td>";
        }
        std::string reason = Html(q->reason);
        // A record without a reason of its own gets one from its outcome: a region-key
        // explanation, or the already-held note.
        if (reason.empty() && outcome == RecordOutcome::kRefusedNoRegion) {
            reason = NoRegionReason(*q);
        } else if (reason.empty() && outcome == RecordOutcome::kAlreadyHeld) {
            reason = "the module held an equal QSO already";
        }
        html += "<td class=\"reason\">" + reason + "</td></tr>\n";
    }
    html += "</tbody>\n</table>\n</div>\n";
    // When the run kept fewer records than it counted, a note says how many are left out and which
    // file lists them all.
    if (static_cast<std::size_t>(count) > rows.size()) {
        html += "<p class=\"lead\">&#8230; and " +
                Thousands(count - static_cast<int>(rows.size())) +
                " more not shown here: the first " + Thousands(static_cast<int>(rows.size())) +
                " are above, and " + listedIn + " lists every one.</p>\n";
    }
    return html;
}

std::string AccountSection(const PlayerRun& input, const ContestFigures& f) {
    std::string html = "<section id=\"account\">\n<h2>Records that did not count</h2>\n";
    // The four outcomes that are not stored; when they add up to zero, the whole log was stored.
    if (f.notPlayed + f.refusedWithLine + f.refusedNoRegion + f.alreadyHeld == 0) {
        return html + "<p class=\"none\">None: the module stored every record of the "
                      "log.</p>\n</section>\n";
    }
    html += "<p class=\"lead\">Every record the module did not store, with its reason.</p>\n";
    const std::string ubnFile = HtmlCp1251(UbnFileName(input.ownCall));
    const std::string reportFile = HtmlCp1251(ReportFileName(input.ownCall));
    // Refusals with a line point to the UBN file for the full list; every other outcome points to
    // the report file.
    html += AccountTable(input, RecordOutcome::kNotPlayed, f.notPlayed, "Not played", reportFile,
                         false);
    html += AccountTable(input, RecordOutcome::kRefusedWithLine, f.refusedWithLine,
                         "Refused, listed in " + ubnFile, ubnFile, true);
    html += AccountTable(input, RecordOutcome::kRefusedNoRegion, f.refusedNoRegion,
                         "Refused without a line", reportFile, true);
    html += AccountTable(input, RecordOutcome::kAlreadyHeld, f.alreadyHeld, "Already held",
                         reportFile, true);
    html += "</section>\n";
    return html;
}

} // namespace

std::string RenderContestPage(const PlayerRun& input) {
    const SummaryTable summary = ReadSummary(input.summaryText);
    const ContestFigures f = WorkOutFigures(input, summary);
    // The colours are fixed once, in the order of the figures' bands; colours[b] belongs to class
    // BandClass(b).
    const std::vector<const BandColour*> colours = ColoursOf(f.bands);
    std::vector<std::string> bandClass;
    std::string bandStyle;
    for (std::size_t b = 0; b < f.bands.size(); ++b) {
        bandClass.push_back(BandClass(b));
        // One rule per band sets the background for HTML cells, the fill for the SVG chart and the
        // text colour on top of both.
        bandStyle += "." + BandClass(b) + " { background: " + colours[b]->fill +
                     "; fill: " + colours[b]->fill + "; color: " + colours[b]->ink + "; }\n";
    }

    // The title uses the summary's title when it was read, and the word "contest" otherwise.
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n"
                       "<title>" +
                       HtmlCp1251(input.ownCall) + " &#183; " +
                       (summary.read ? HtmlCp1251(summary.title) : std::string("contest")) +
                       " report</title>\n<style>" + kStyle + bandStyle + "</style>\n</head>\n";
    page += "<body>\n<main>\n";
    // Sections come in this fixed order; each returns complete markup, or nothing for WhySection
    // when there is nothing to explain.
    page += Station(input, summary);
    page += Tallies(input, f, summary);
    page += WhySection(input);
    page += SummarySection(input, summary, f);
    page += RegionSection(f);
    page += RoundSection(f, bandClass);
    page += ModeSection(f);
    page += RepeatSection(f);
    page += AccountSection(input, f);
    page += "<footer>Written by stats-player from the log and the module's answers: the summary "
            "and the score are the module's own, the regions come from its region table and the "
            "rounds from its round rule.</footer>\n</main>\n</body>\n</html>\n";
    return page;
}

} // namespace stats::player
