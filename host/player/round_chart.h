// The contest page's chart of QSOs per round: an inline SVG with one bar per
// round of the contest period, stacked by band, its time axis in UTC.
#pragma once

#include <string>
#include <vector>

#include "host/player/contest_figures.h"

namespace stats::player {

// `bandClass` names the page's style class of each band of the figures, so
// that a band has one colour in the chart and everywhere else on the page.
// Empty when no stored QSO falls in a round.
std::string RoundChartSvg(const ContestFigures& figures, const std::vector<std::string>& bandClass);

} // namespace stats::player
