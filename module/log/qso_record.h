// One contact as the module stores it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/ole_date_time.h"

namespace stats {

struct QsoFields;

struct QsoRecord {
    std::string call;     // worked station
    std::string pairCall; // a copy of call, which the pair count reads
    std::string auxText;  // a further host text; only equality reads it
    std::string band;
    std::string mode; // the host name of a contest mode (rules/modes.h)
    std::string rstRcvd;
    std::string rstSent;
    std::string exchRcvd;
    std::string exchSent;
    std::string region; // empty for a station outside the home country
    std::uint32_t freqKhz = 0;
    COleDateTime time;

    QsoRecord() = default;
    explicit QsoRecord(const QsoFields& fields);

    // Copies the fields in, into the strings' storage as far as it goes.
    // When memory runs out part-way the record holds some of each.
    void Assign(const QsoFields& fields);

    // Every field equal, texts byte for byte.
    bool operator==(const QsoRecord& other) const;
    bool operator!=(const QsoRecord& other) const { return !(*this == other); }
};

// A record's fields before it is stored: the texts are views (of the host's
// texts, during a call), so that a record already held is never copied.
struct QsoFields {
    std::string_view call;
    std::string_view pairCall;
    std::string_view auxText;
    std::string_view band;
    std::string_view mode;
    std::string_view rstRcvd;
    std::string_view rstSent;
    std::string_view exchRcvd;
    std::string_view exchSent;
    std::string_view region;
    std::uint32_t freqKhz = 0;
    COleDateTime time;
};

QsoFields FieldsOf(const QsoRecord& record);

// The record equality, between a stored record and fields.
bool SameRecord(const QsoRecord& record, const QsoFields& fields);

// The hash states (HashText) of the texts that the log's indexes and the
// score tallies are keyed by, each text hashed once; their keys are mixed
// from these.
struct QsoHashes {
    std::uint64_t call = 0;
    std::uint64_t band = 0;
    std::uint64_t mode = 0;
    std::uint64_t region = 0;
};

QsoHashes HashQso(const QsoFields& fields);

} // namespace stats
