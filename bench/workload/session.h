// The session every benchmark plays, natively and under Wine: 10 bands,
// mostly home-country stations with regions, CW, SSB and BPSK63, stations
// that come back. Seeded, so each run plays the same QSOs.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "host/library/host_calls.h"

namespace stats::bench {

constexpr std::size_t kBandCount = 10;
extern const char* const kBands[kBandCount];
extern const unsigned kBandKhz[kBandCount]; // where each band's QSOs start
extern const char* const kOwnCall;

// `n` QSOs seven seconds apart, each of a station drawn from a pool of n/4,
// so that stations come back on other bands and modes and now and then in
// the same band and mode (a repeat of the pair). Every QSO is stored.
std::vector<host::HostQso> Session(std::size_t n, unsigned seed);

// QSOs whose callsign, mode and band no QSO of a session has, to be added
// and removed again.
std::vector<host::HostQso> UniqueTail(std::size_t count);

// The calls CheckCall0 is asked about, with their modes: half of them worked
// in the session, half never worked.
std::vector<std::pair<std::string, std::string>>
CheckedCalls(const std::vector<host::HostQso>& session, std::size_t count);

} // namespace stats::bench
