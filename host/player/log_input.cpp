/*
 * Turns raw log bytes into an InputLog, sending Cabrillo text to its own reader and otherwise
 * parsing ADIF, then mapping each record to one entry in file order.
 */
#include "host/player/log_input.h"

#include "host/player/adif_reader.h"
#include "host/player/cabrillo_reader.h"
#include "host/player/qso_mapping.h"

namespace stats::player {

InputLog ReadLog(std::string_view bytes) {
    if (IsCabrillo(bytes)) {
        return ReadCabrillo(bytes);
    }
    const AdifLog adif = ReadAdif(bytes);
    InputLog log;
    log.kind = LogKind::kAdif;
    log.ownCall = OwnCallOf(adif);
    log.notes = adif.notes;
    log.entries.reserve(adif.records.size());
    for (const AdifRecord& record : adif.records) {
        log.entries.push_back(MapAdifRecord(record));
    }
    return log;
}

} // namespace stats::player
