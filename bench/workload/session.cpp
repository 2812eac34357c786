/*
 * Builds the seeded workload the benchmarks replay. A single mt19937 first fills a station pool
 * and then draws each QSO's station, band, mode, frequency and received serial. Because everything
 * comes from that one generator, changing the order of its calls changes every QSO for a given
 * seed. UniqueTail and CheckedCalls use no generator. UniqueTail makes calls that cannot match
 * pool calls, and CheckedCalls mixes calls taken from a session with made-up ones.
 */
#include "bench/workload/session.h"

#include <algorithm>
#include <cstdio>
#include <random>

namespace stats::bench {

const char* const kBands[kBandCount] = {"160m", "80m", "40m", "30m", "20m",
                                        "17m",  "15m", "12m", "10m", "6m"};
const unsigned kBandKhz[kBandCount] = {1810,  3510,  7010,  10110, 14010,
                                       18070, 21010, 24890, 28010, 50010};
const char* const kOwnCall = "UA3AAA";

namespace {

// Region keys (digit and letter after the prefix) of all three parts of the
// home country, and the country prefix the host gives each.
struct RegionKey {
    const char* key;
    const char* countryPrefix;
};
// The country prefix comes from the region key, not from the call's own prefix. For example, "RW"
// with key "9A" gets "UA9".
const RegionKey kKeys[] = {
    {"1A", "UA"},  {"1C", "UA"},  {"1N", "UA"},  {"1O", "UA"},  {"1Q", "UA"},  {"1W", "UA"},
    {"2F", "UA2"}, {"2K", "UA2"}, {"3A", "UA"},  {"3D", "UA"},  {"3E", "UA"},  {"3G", "UA"},
    {"3L", "UA"},  {"3M", "UA"},  {"3Q", "UA"},  {"3T", "UA"},  {"3V", "UA"},  {"3X", "UA"},
    {"3Y", "UA"},  {"4A", "UA"},  {"4C", "UA"},  {"4F", "UA"},  {"4H", "UA"},  {"4L", "UA"},
    {"4W", "UA"},  {"6A", "UA"},  {"6H", "UA"},  {"6L", "UA"},  {"6P", "UA"},  {"6Y", "UA"},
    {"7A", "UA"},  {"9A", "UA9"}, {"9C", "UA9"}, {"9F", "UA9"}, {"9J", "UA9"}, {"9L", "UA9"},
    {"9S", "UA9"}, {"9U", "UA9"}, {"9W", "UA9"}, {"9X", "UA9"}, {"9Y", "UA9"}, {"8T", "UA9"},
    {"0A", "UA9"}, {"0C", "UA9"}, {"0S", "UA9"}, {"0U", "UA9"}, {"0Y", "UA9"}, {"0Z", "UA9"},
};
const char* const kHomePrefixes[] = {"UA", "RA", "RW", "RZ", "RK", "RN", "RV", "UB", "R"};
const char* const kForeignPrefixes[] = {"DL", "OK", "SP", "ES", "UR", "YL"};

struct Station {
    std::string call;
    std::string countryPrefix;
};

// A pool of stations: nine in ten of the home country, the rest foreign.
std::vector<Station> Stations(std::size_t count, std::mt19937& rng) {
    std::vector<Station> pool;
    while (pool.size() < count) {
        Station s;
        // Nine of the ten residues give a home station. For a home station, "RW" + "3A" + "BC"
        // gives "RW3ABC" with country "UA". A foreign station gets a prefix, a digit and letters,
        // and its prefix is also its country.
        if (rng() % 10 != 0) {
            const RegionKey& k = kKeys[rng() % std::size(kKeys)];
            s.call = std::string(kHomePrefixes[rng() % std::size(kHomePrefixes)]) + k.key;
            s.countryPrefix = k.countryPrefix;
        } else {
            const char* prefix = kForeignPrefixes[rng() % std::size(kForeignPrefixes)];
            s.call = std::string(prefix) + static_cast<char>('0' + rng() % 10);
            s.countryPrefix = prefix;
        }
        // One to three suffix letters. Every pool call therefore ends in a letter, which
        // UniqueTail relies on.
        const int suffix = 1 + static_cast<int>(rng() % 3);
        for (int i = 0; i < suffix; ++i) {
            s.call += static_cast<char>('A' + rng() % 26);
        }
        pool.push_back(s);
    }
    return pool;
}

std::string Serial(unsigned number) {
    char serial[16];
    // The number is zero-padded to five digits, so 7 becomes "00007". The 16-byte buffer holds any
    // unsigned value.
    std::snprintf(serial, sizeof serial, "%05u", number);
    return serial;
}

} // namespace

std::vector<host::HostQso> Session(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    // The pool holds a quarter of n but never fewer than 50 stations. For example, n=1000 gives
    // 250 stations and n=100 gives 50.
    const std::vector<Station> pool = Stations(std::max<std::size_t>(n / 4, 50), rng);
    const COleDateTime start = OleTime(2012, 9, 12, 0, 0, 0);
    std::vector<host::HostQso> session;
    session.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Station& s = pool[rng() % pool.size()];
        const unsigned band = rng() % kBandCount;
        const unsigned m = rng() % 10;
        host::HostQso q;
        q.ownCall = kOwnCall;
        q.workedCall = s.call;
        q.countryPrefix = s.countryPrefix;
        q.band = kBands[band];
        // Modes are split 5:4:1. Residues 0–4 give CW, 5–8 give SSB and 9 gives BPSK63.
        q.mode = m < 5 ? "CW" : (m < 9 ? "SSB" : "BPSK63");
        // The band start plus 0–59 kHz, then 0–999 Hz. For example, 40m with 25 and 412 gives
        // 7035412 Hz.
        q.freqHz = (kBandKhz[band] + rng() % 60) * 1000 + rng() % 1000;
        q.rstSent = q.mode == "SSB" ? "59" : "599";
        q.rstRcvd = q.rstSent;
        // Sent serials count up from 1 and wrap after 99999, so i=99999 sends "00001" again.
        q.exchSent = Serial(static_cast<unsigned>(i % 99999 + 1));
        q.exchRcvd = Serial(static_cast<unsigned>(rng() % 99999 + 1));
        // Seven seconds per QSO are expressed as a fraction of a 86400-second day.
        q.time =
            COleDateTime(start.m_dt + 7.0 * static_cast<double>(i) / 86400.0, COleDateTime::valid);
        session.push_back(q);
    }
    return session;
}

std::vector<host::HostQso> UniqueTail(std::size_t count) {
    std::vector<host::HostQso> tail(count);
    for (std::size_t i = 0; i < count; ++i) {
        tail[i].ownCall = kOwnCall;
        // Calls end in the digits of i, such as "DL0T12". The mode stays HostQso's default.
        tail[i].workedCall = "DL0T" + std::to_string(i); // pool calls end in letters
        tail[i].countryPrefix = "DL";
        tail[i].band = "10m";
        tail[i].time = OleTime(2012, 12, 1, 0, 0, static_cast<int>(i));
    }
    return tail;
}

std::vector<std::pair<std::string, std::string>>
CheckedCalls(const std::vector<host::HostQso>& session, std::size_t count) {
    std::vector<std::pair<std::string, std::string>> calls;
    for (std::size_t i = 0; i < count; ++i) {
        if (i % 2 == 0) {
            // Even positions revisit session QSOs with a stride of 7919 modulo the session size.
            // For example, i=2 in a session of 1000 picks index 838. The session must not be
            // empty.
            const host::HostQso& q = session[(i * 7919) % session.size()];
            calls.emplace_back(q.workedCall, q.mode);
        } else {
            calls.emplace_back("RZ" + std::to_string(i) + "ZZZ", "CW");
        }
    }
    return calls;
}

} // namespace stats::bench
