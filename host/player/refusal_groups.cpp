/*
 * Tallies the records that did not count and turns the tallies into console lines.
 * RefusalTally::Add files each refused record under the module's reason and a cause (the mode, for
 * a mode the module does not score), and each unplayed record under its reason with the quoted
 * values stripped. Groups sums these into ReasonGroup lists, largest first. RefusalLines writes
 * one line per kind, naming at most kNamedAtMost entries and counting the rest together.
 */
#include "host/player/refusal_groups.h"

#include <algorithm>

#include "base/text.h"
#include "log/ubn_file.h"

namespace stats::player {
namespace {

// The module's reason in the words of the account; the cause within it is
// the mode for a mode it does not score, none otherwise.
void RefusalReason(const RecordAccount& record, std::string& reason, std::string& cause) {
    // Cleared first so that a cause from an earlier call never carries over to a reason that has
    // none.
    cause.clear();
    if (record.outcome == RecordOutcome::kRefusedNoRegion) {
        reason = "home-country call naming no region";
    } else if (record.reason == TrimWhiteSpace(kReasonNoContestMode)) {
        reason = "not a contest mode";
        cause = record.mode.empty() ? std::string("(no mode)") : record.mode;
    } else if (record.reason == TrimWhiteSpace(kReasonNoRxNumber)) {
        reason = "no exchange received";
    } else {
        // Any other reason of the module is shown as it stands, with no cause.
        reason = record.reason;
    }
}

// A reason of the readers with what it quotes of one record left out, so
// that the records with the same fault fall together:
// TIME_ON "0960" is not a time -> TIME_ON "..." is not a time.
std::string GeneralReason(const std::string& reason) {
    std::string general;
    bool quoted = false;
    for (const char c : reason) {
        if (c == '"') {
            general += quoted ? "...\"" : "\"";
            quoted = !quoted;
        } else if (!quoted) {
            general += c;
        }
    }
    // An unclosed quote still ends the text with a closing mark: bad "abc becomes bad "...".
    return quoted ? general + "...\"" : general;
}

// The map yields names in alphabetical order, and the stable sort by falling count keeps that
// order among equal counts.
std::vector<CountedName> Largest(const std::map<std::string, int>& counts) {
    std::vector<CountedName> named;
    for (const auto& [name, count] : counts) {
        named.push_back({name, count});
    }
    std::stable_sort(named.begin(), named.end(),
                     [](const CountedName& a, const CountedName& b) { return a.count > b.count; });
    return named;
}

std::vector<ReasonGroup> GroupsOf(const std::map<std::string, std::map<std::string, int>>& tally) {
    std::vector<ReasonGroup> groups;
    for (const auto& [reason, causes] : tally) {
        ReasonGroup group;
        group.reason = reason;
        for (const auto& [cause, count] : causes) {
            group.count += count;
        }
        // A reason whose only cause is the empty one gets no cause list. Unplayed records always
        // tally under the empty cause, and so do refusals other than "not a contest mode".
        if (!(causes.size() == 1 && causes.begin()->first.empty())) {
            group.causes = Largest(causes);
        }
        groups.push_back(group);
    }
    // Stable, so reasons with equal counts stay in alphabetical order.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const ReasonGroup& a, const ReasonGroup& b) { return a.count > b.count; });
    return groups;
}

std::string GroupText(const ReasonGroup& group) {
    std::string text = Thousands(group.count) + " " + group.reason;
    int rest = group.count;
    for (std::size_t i = 0; i < group.causes.size() && i < kNamedAtMost; ++i) {
        text +=
            (i == 0 ? ": " : ", ") + group.causes[i].name + " " + Thousands(group.causes[i].count);
        rest -= group.causes[i].count;
    }
    // With 8 causes, the first 6 are named and `rest` is the group's count minus theirs, that is,
    // the sum of the 7th and 8th.
    if (group.causes.size() > kNamedAtMost) {
        text += ", others " + Thousands(rest);
    }
    return text;
}

std::string GroupsText(const std::vector<ReasonGroup>& groups) {
    std::string text;
    int rest = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (i < kNamedAtMost) {
            // The text starts with ": ", so it follows directly after the caller's "N refused" or
            // "N not played".
            text += (i == 0 ? ": " : "; ") + GroupText(groups[i]);
        } else {
            rest += groups[i].count;
        }
    }
    if (rest > 0) {
        text += "; " + Thousands(rest) + " for other reasons";
    }
    return text;
}

} // namespace

void RefusalTally::Add(const RecordAccount& record) {
    std::string reason;
    std::string cause;
    switch (record.outcome) {
    case RecordOutcome::kAccepted:
        return;
    case RecordOutcome::kAlreadyHeld:
        ++alreadyHeld_;
        return;
    case RecordOutcome::kNotPlayed:
        // Every unplayed record goes under the empty cause, so GroupsOf gives these groups no
        // cause list.
        ++notPlayed_[GeneralReason(record.reason)][std::string()];
        return;
    case RecordOutcome::kRefusedWithLine:
    case RecordOutcome::kRefusedNoRegion:
        RefusalReason(record, reason, cause);
        ++refused_[reason][cause];
        return;
    }
}

RefusalGroups RefusalTally::Groups() const {
    RefusalGroups groups;
    groups.refusals = GroupsOf(refused_);
    for (const ReasonGroup& group : groups.refusals) {
        // Each total is the sum of its groups, so it equals the number of records added with those
        // outcomes.
        groups.refused += group.count;
    }
    groups.notPlayedReasons = GroupsOf(notPlayed_);
    for (const ReasonGroup& group : groups.notPlayedReasons) {
        groups.notPlayed += group.count;
    }
    groups.alreadyHeld = alreadyHeld_;
    return groups;
}

std::string RefusalLines(const RefusalGroups& groups) {
    std::string text;
    if (groups.refused > 0) {
        text += Thousands(groups.refused) + " refused" + GroupsText(groups.refusals) + "\r\n";
    }
    if (groups.notPlayed > 0) {
        text += Thousands(groups.notPlayed) + " not played" + GroupsText(groups.notPlayedReasons) +
                "\r\n";
    }
    if (groups.alreadyHeld > 0) {
        text += Thousands(groups.alreadyHeld) + " already held: the module held an equal QSO\r\n";
    }
    return text;
}

std::string Thousands(long long count) {
    std::string digits = std::to_string(count < 0 ? -count : count);
    // Commas are inserted from the right, so positions further left stay valid: "1234567" gives
    // "1234,567" at 4, then "1,234,567" at 1.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return count < 0 ? "-" + digits : digits;
}

} // namespace stats::player
