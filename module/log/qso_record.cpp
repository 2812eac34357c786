/*
 * Converts between stored records, which own their texts, and QsoFields, which only view them, and
 * compares or hashes records through those views. The log turns a record into fields with
 * FieldsOf, tests them against stored records with SameRecord, and hashes them once with HashQso.
 */
#include "log/qso_record.h"

#include "log/hash_keys.h"

namespace stats {

QsoRecord::QsoRecord(const QsoFields& f)
    : call(f.call), pairCall(f.pairCall), auxText(f.auxText), band(f.band), mode(f.mode),
      rstRcvd(f.rstRcvd), rstSent(f.rstSent), exchRcvd(f.exchRcvd), exchSent(f.exchSent),
      region(f.region), freqKhz(f.freqKhz), time(f.time) {}

// Assigns into the existing strings, so a reused free slot keeps their storage; if an assign
// throws, the fields before it already hold the new texts.
void QsoRecord::Assign(const QsoFields& f) {
    call.assign(f.call);
    pairCall.assign(f.pairCall);
    auxText.assign(f.auxText);
    band.assign(f.band);
    mode.assign(f.mode);
    rstRcvd.assign(f.rstRcvd);
    rstSent.assign(f.rstSent);
    exchRcvd.assign(f.exchRcvd);
    exchSent.assign(f.exchSent);
    region.assign(f.region);
    freqKhz = f.freqKhz;
    time = f.time;
}

// Goes through views of other, so no text is copied.
bool QsoRecord::operator==(const QsoRecord& other) const {
    return SameRecord(*this, FieldsOf(other));
}

QsoFields FieldsOf(const QsoRecord& r) {
    QsoFields f;
    f.call = r.call;
    f.pairCall = r.pairCall;
    f.auxText = r.auxText;
    f.band = r.band;
    f.mode = r.mode;
    f.rstRcvd = r.rstRcvd;
    f.rstSent = r.rstSent;
    f.exchRcvd = r.exchRcvd;
    f.exchSent = r.exchSent;
    f.region = r.region;
    f.freqKhz = r.freqKhz;
    f.time = r.time;
    return f;
}

bool SameRecord(const QsoRecord& r, const QsoFields& f) {
    return r.call == f.call && r.pairCall == f.pairCall && r.auxText == f.auxText &&
           r.band == f.band && r.mode == f.mode && r.rstRcvd == f.rstRcvd &&
           r.rstSent == f.rstSent && r.exchRcvd == f.exchRcvd && r.exchSent == f.exchSent &&
           r.region == f.region && r.freqKhz == f.freqKhz && r.time == f.time;
}

// Only call, band, mode and region are hashed, the texts that index and tally keys are made from.
QsoHashes HashQso(const QsoFields& f) {
    QsoHashes h;
    h.call = HashText(f.call);
    h.band = HashText(f.band);
    h.mode = HashText(f.mode);
    h.region = HashText(f.region);
    return h;
}

} // namespace stats
