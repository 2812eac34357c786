/*
 * Maps a home-country callsign to a region code. It cuts a two-character key out of the callsign
 * and looks it up in a map built from the region table. RegionKey chooses where the key starts
 * from the second byte, and LookupRegion rejects keys shorter than two characters. The map is a
 * function-local static, so it is built once, on first use, and then only read.
 */
#include "rules/region.h"

#include <cstddef>
#include <string>
#include <unordered_map>

namespace stats {
namespace {

struct RegionRow {
    const char* code;
    // Each keys string must hold an even number of characters, since the walk steps two at a time
    // and stops only on a zero at the start of a pair.
    const char* keys; // two characters a key, in the order they are tested
};

// 86 regions, 213 keys; no key stands in two rows.
constexpr RegionRow kRegionTable[] = {
    {"SP", "1A1B1F"},
    {"LO", "1C1D"},
    {"AR", "1O"},
    {"VO", "1Q"},
    {"MU", "1Z"},
    {"NV", "1T"},
    {"PS", "1W"},
    {"KL", "1N"},
    {"NO", "1P"},
    {"KA", "2F2K"},
    {"KO", "8X9X"},
    {"BO", "2Z3Z5Z"},
    {"BR", "2Y3Y5Y"},
    {"VL", "2V3V5V"},
    {"VR", "2Q3Q5Q2O3O5O3K5K"},
    {"IV", "2U3U5U"},
    {"KG", "2X3X5X"},
    {"KS", "2N3N5N"},
    {"KU", "2W3W5W"},
    {"LP", "2G3G5G"},
    {"MA", "2A3A5A2B3B5B2C3C5C"},
    {"MO", "2D3D5D2H3H5H3F5F"},
    {"OR", "2E3E5E"},
    {"RA", "2S3S5S"},
    {"SM", "2L3L5L"},
    {"TB", "2R3R5R"},
    {"TV", "2I3I5I"},
    {"TL", "2P3P5P"},
    {"JA", "2M3M5M"},
    {"AD", "6Y7Y"},
    {"DA", "6W7W"},
    {"CN", "6P7P6R7R"},
    {"KR", "6A7A6B7B6C7C6D7D"},
    {"IN", "6Q7Q"},
    {"KB", "6X7X"},
    {"KM", "6I7I"},
    {"KC", "6E7E"},
    {"SO", "6J7J"},
    {"AO", "6U7U"},
    {"ST", "6H7H6F7F7G6G"},
    {"RO", "6L7L6M7M6N7N"},
    {"VG", "4A4B"},
    {"NN", "2T3T5T"},
    {"BA", "8W9W"},
    {"OB", "8S8T9S9T"},
    {"MR", "4S"},
    {"MD", "4U"},
    {"PE", "4F"},
    {"TA", "4P4Q4R"},
    {"PM", "8F8G9F9G"},
    {"UD", "4W"},
    {"SR", "4H4I"},
    {"CU", "4Y"},
    {"SA", "4C4D"},
    {"UL", "4L4M"},
    {"KI", "4N"},
    {"KN", "8Q8R9Q9R"},
    {"CB", "8A8B9A9B"},
    {"SV", "8C8D9C9D"},
    {"HM", "8J9J"},
    {"TN", "8L9L"},
    {"JN", "8K9K"},
    {"GA", "8Z9Z"},
    {"KE", "8U9U"},
    {"NS", "8O9O"},
    {"AL", "8Y9Y"},
    {"OM", "8M8N9M9N"},
    {"TO", "8H8I9H9I"},
    {"BU", "0O"},
    {"TU", "0Y"},
    {"HA", "0W"},
    {"CT", "0U"},
    {"KK", "0A0B0H"},
    {"AB", "8V0V"},
    {"IR", "0S0T"},
    {"UO", "0R"},
    {"YA", "0Q"},
    {"PK", "0L"},
    {"HK", "0C"},
    {"AM", "0J"},
    {"KT", "0Z"},
    {"MG", "0I"},
    {"EA", "0D"},
    {"KJ", "0X"},
    {"CK", "0K"},
    {"SL", "0F0E"},
};

// Key -> code, built once from the table; the first row naming a key wins,
// as a walk of the table in its order would find it.
const std::unordered_map<std::string, const char*>& RegionsByKey() {
    static const std::unordered_map<std::string, const char*> byKey = [] {
        std::unordered_map<std::string, const char*> map;
        for (const RegionRow& row : kRegionTable) {
            for (const char* k = row.keys; k[0] != '\0'; k += 2) {
                // emplace leaves a key that is already present untouched, and that is what lets
                // the earlier row win.
                map.emplace(std::string(k, 2), row.code);
            }
        }
        return map;
    }();
    return byKey;
}

} // namespace

bool IsHomeCountry(std::string_view countryPrefix) {
    return countryPrefix == "UA" || countryPrefix == "UA2" || countryPrefix == "UA9";
}

std::string_view RegionKey(std::string_view callsign) {
    if (callsign.size() < 2) {
        return std::string_view();
    }
    const unsigned char second = static_cast<unsigned char>(callsign[1]);
    // Both bits 0x30 are set for the digits '0' to '9' and for some other bytes. "R1AB" has '1'
    // second, so its key is "1A" from index 1; "UA1AB" has 'A' (0x41) second, so its key is "1A"
    // from index 2.
    const std::size_t start = (second & 0x30) == 0x30 ? 1 : 2;
    // A two-character callsign whose second byte lacks those bits has no third character, so it
    // gets an empty key. Where only one character remains, substr gives a one-character key.
    if (start >= callsign.size()) {
        return std::string_view();
    }
    return callsign.substr(start, 2);
}

std::vector<std::string_view> RegionCodes() {
    std::vector<std::string_view> codes;
    for (const RegionRow& row : kRegionTable) {
        codes.emplace_back(row.code);
    }
    return codes;
}

const char* LookupRegion(std::string_view callsign) {
    const std::string_view key = RegionKey(callsign);
    // Empty and one-character keys from short callsigns are turned away here, before the map is
    // built or searched.
    if (key.size() != 2) {
        return nullptr;
    }
    const auto& byKey = RegionsByKey();
    // The view is copied into a std::string because the map's key type is std::string and find is
    // called with a key of that type.
    const auto it = byKey.find(std::string(key));
    return it == byKey.end() ? nullptr : it->second;
}

} // namespace stats
