// The order of the band lines: descending by the name padded in front with
// "0" to 20 bytes, so that "160m" comes before "80m" and "80m" before "20m".
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "log/qso_log.h"

namespace stats {

// The name as the ordering compares it; a name of 20 bytes or more is its own key.
std::string BandSortKey(const std::string& name);

// The new order as positions of the old: entry i of the ordered list is
// names[order[i]]. The result, ties included, is that of an exchange sort
// that swaps entries i < j whenever key i is below key j.
std::vector<std::size_t> BandOrder(const std::vector<std::string>& names);

// Reorders the names in place.
void OrderBands(std::vector<std::string>& names);
void OrderBands(BandList& bands);

} // namespace stats
