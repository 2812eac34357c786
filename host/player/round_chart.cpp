/*
 * Builds the SVG of QSOs per round. The tallest bar sets the axis scale, and every bar or left-out
 * stretch takes one slot of a common pitch. Bars are stacked rectangles, one per band, each with a
 * title. The time and date labels below are thinned to fit, and the picture widens to hold the
 * rightmost label and the "UTC" after it.
 */
#include "host/player/round_chart.h"

#include <algorithm>

#include "host/html/html_escape.h"
#include "host/player/html_text.h"

namespace stats::player {
namespace {

constexpr int kPlotHeight = 200;
constexpr int kTop = 28;    // room for the values over the bars
constexpr int kLeft = 48;   // the QSO axis
constexpr int kRight = 48;  // the "UTC" beside the time axis, at the least
constexpr int kBottom = 44; // two lines of labels: times, dates
constexpr int kBarsWidth = 860;
constexpr int kLabelWidth = 40; // what an "HH:MM" label needs
constexpr int kDateWidth = 72;  // what a bold "YYYY-MM-DD" label needs
constexpr int kUtcWidth = 28;   // what the bold "UTC" needs

// The step of the QSO axis: 1, 2 or 5 times a power of ten, at most five
// steps up to the tallest bar.
int AxisStep(int tallest) {
    // Example: tallest 37 passes 5, 10 and 25 at scale 1, then meets 50 at scale 10, so the step
    // is 10. The caller ensures tallest is above 0.
    for (int scale = 1;; scale *= 10) {
        for (const int m : {1, 2, 5}) {
            if (tallest <= 5 * m * scale) {
                return m * scale;
            }
        }
    }
}

std::string RoundText(const RoundBar& bar) {
    CivilTime last = bar.first;
    last.minute += bar.minutes - 1;
    return DateText(bar.first) + " " + HourMinuteText(bar.first) + "&#8211;" +
           HourMinuteText(last) + " UTC";
}

std::string Attr(const char* name, long long value) {
    return std::string(" ") + name + "=\"" + std::to_string(value) + "\"";
}

// `content` is inserted without escaping, so callers pass text that is already HTML.
std::string Text(int x, int y, const char* cls, const std::string& content,
                 const char* anchor = "middle") {
    return "<text" + Attr("x", x) + Attr("y", y) + " class=\"" + cls + "\" text-anchor=\"" +
           anchor + "\">" + content + "</text>";
}

} // namespace

std::string RoundChartSvg(const ContestFigures& figures,
                          const std::vector<std::string>& bandClass) {
    const std::vector<RoundBar>& bars = figures.rounds;
    int tallest = 0;
    for (const RoundBar& bar : bars) {
        tallest = std::max(tallest, bar.total);
    }
    // No bars, or only empty ones, give no chart. From here on there is at least one bar, so
    // `slots` is never 0.
    if (tallest == 0) {
        return std::string();
    }
    const int step = AxisStep(tallest);
    // The axis top is the tallest rounded up to a whole step: 37 with step 10 gives 40.
    const int top = (tallest + step - 1) / step * step;
    const int baseline = kTop + kPlotHeight;
    // Rounds to the nearest pixel: with top 40, the value 37 gives (14800 + 40) / 80 = 185, which
    // is 185 pixels above the baseline.
    auto y = [&](int value) { return baseline - (value * kPlotHeight * 2 + top) / (2 * top); };

    // A slot for every bar, and one for every stretch left out.
    int slots = 0;
    for (const RoundBar& bar : bars) {
        slots += bar.afterGap ? 2 : 1;
    }
    // 43 slots give a pitch of 20. Above 107 slots the pitch stays at 8, and the plot grows wider
    // than kBarsWidth.
    const int pitch = std::clamp(kBarsWidth / slots, 8, 80);
    // A pitch of 20 gives bars 12 wide. The floor of 4 keeps bars visible at any pitch.
    const int barWidth = std::max(4, pitch * 5 / 8);
    const int plotRight = kLeft + slots * pitch;
    const int height = kTop + kPlotHeight + kBottom;
    // Values over the bars are drawn only when the pitch leaves room for them.
    const bool values = pitch >= 18;

    std::string svg = Text(kLeft - 10, kTop - 14, "axis-title", "QSOs", "end") + "\n";
    for (int value = 0; value <= top; value += step) {
        // The line at 0 is the axis; the others are grid lines.
        svg += "<line class=\"" + std::string(value == 0 ? "axis" : "grid") + "\"" +
               Attr("x1", kLeft - 4) + Attr("x2", plotRight + 4) + Attr("y1", y(value)) +
               Attr("y2", y(value)) + "/>";
        svg += Text(kLeft - 10, y(value) + 4, "tick", std::to_string(value), "end") + "\n";
    }

    // Time labels: every bar when there is room, else the first bar of every
    // hour, or of every second, third... hour; the date under the first bar
    // of each day.
    const bool everyBar = pitch >= kLabelWidth + 4;
    // The stride is 40 divided by 3 * pitch, rounded up: a pitch of 8 gives 2, so only even hours
    // get a label; a pitch of 14 or more gives 1.
    const int hourStride = std::max(1, (kLabelWidth + 3 * pitch - 1) / (3 * pitch));
    std::string labels;
    std::string lastDate;
    int labelsRight = plotRight; // the right end of the rightmost label
    int slot = 0;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const RoundBar& bar = bars[i];
        if (bar.afterGap) {
            // Reads the previous bar, so the first bar must never be marked afterGap.
            const RoundBar& before = bars[i - 1];
            CivilTime end = before.first;
            end.minute += before.minutes - 1;
            const int x = kLeft + slot * pitch + pitch / 2;
            svg += "<g class=\"gap\"><title>No QSOs after " + DateText(end) + " " +
                   HourMinuteText(end) + " until " + DateText(bar.first) + " " +
                   HourMinuteText(bar.first) + " UTC: left out</title>";
            svg += "<line" + Attr("x1", x) + Attr("x2", x) + Attr("y1", kTop) +
                   Attr("y2", baseline) + "/>";
            // Two short slashes across the baseline mark the stretch that is left out.
            svg += "<path d=\"M" + std::to_string(x - 6) + " " + std::to_string(baseline + 5) +
                   " l8 -10 M" + std::to_string(x - 2) + " " + std::to_string(baseline + 5) +
                   " l8 -10\"/></g>\n";
            // The gap takes its own slot before the bar that follows it.
            slot += 1;
        }
        const int left = kLeft + slot * pitch + (pitch - barWidth) / 2;
        const int centre = left + barWidth / 2;
        const std::string when = RoundText(bar);
        if (bar.total == 0) {
            // An empty round is drawn as a full-height rectangle of class "empty", so that its
            // title can be hovered.
            svg += "<rect class=\"empty\"" + Attr("x", left) + Attr("y", kTop) +
                   Attr("width", barWidth) + Attr("height", kPlotHeight) + "><title>" + when +
                   ": no QSOs</title></rect>";
            if (values) {
                svg += Text(centre, baseline - 5, "value zero", "0");
            }
        } else {
            int below = 0;
            // `bandClass` and `figures.bands` are indexed by the band index of `perBand`, so both
            // must hold at least as many entries.
            for (std::size_t b = 0; b < bar.perBand.size(); ++b) {
                const int count = bar.perBand[b];
                if (count == 0) {
                    continue;
                }
                const int bottom = y(below);
                const int upper = y(below + count);
                // Both edges come from running totals through `y`, so neighbouring segments share
                // an edge and rounding leaves no gaps.
                svg += "<rect class=\"" + bandClass[b] + "\"" + Attr("x", left) + Attr("y", upper) +
                       Attr("width", barWidth) + Attr("height", bottom - upper) + "><title>" +
                       when + ", " + HtmlCp1251(figures.bands[b]) + ": " + Counted(count, "QSO") +
                       "</title></rect>";
                below += count;
            }
            if (values) {
                svg += Text(centre, y(bar.total) - 6, "value", std::to_string(bar.total));
            }
        }
        svg += "\n";

        // A gap also starts a new label run, even within the same hour.
        const bool firstOfHour = i == 0 || bar.afterGap || bars[i - 1].first.hour != bar.first.hour;
        if (everyBar || (firstOfHour && bar.first.hour % hourStride == 0)) {
            labels += "<line class=\"tick-mark\"" + Attr("x1", centre) + Attr("x2", centre) +
                      Attr("y1", baseline) + Attr("y2", baseline + 4) + "/>";
            labels += Text(centre, baseline + 17, "tick", HourMinuteText(bar.first));
            labelsRight = std::max(labelsRight, centre + kLabelWidth / 2);
        }
        const std::string date = DateText(bar.first);
        if (date != lastDate) {
            // The date sits under the first bar of each day, starting at the bar's left edge.
            labels += Text(left, baseline + 34, "tick date", date, "start");
            labelsRight = std::max(labelsRight, left + kDateWidth);
            lastDate = date;
        }
        labels += "\n";
        slot += 1;
    }
    svg += labels;
    // Every label lies inside the picture: the width follows the rightmost.
    const int utcLeft = std::max(plotRight + 10, labelsRight + 6);
    svg += Text(utcLeft, baseline + 17, "axis-title", "UTC", "start") + "\n";
    const int width = std::max(plotRight + kRight, utcLeft + kUtcWidth);
    // The viewBox equals the width and height, so one unit is one pixel.
    return "<svg class=\"chart\"" + Attr("width", width) + Attr("height", height) +
           " viewBox=\"0 0 " + std::to_string(width) + " " + std::to_string(height) +
           "\" role=\"img\"><title>QSOs per round, stacked by band</title>\n" + svg + "</svg>";
}

} // namespace stats::player
