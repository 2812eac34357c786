/*
 * Each function compares one kind of outcome of the module and the reference model and returns an
 * empty text when they agree. Otherwise it returns a readable account of the first kind of
 * difference, built with Visible so control bytes show. SurroundingsDiffer checks its parts in a
 * fixed order and names only the first that differs; FilesDiffer lists every file that differs.
 */
#include "tests/differential/side_by_side.h"

#include "tests/support/temp_dir.h"

namespace stats::testing {
namespace {

// Dialog field sets match when each of the fields listed here is equal.
bool SameFields(const StationDialogFields& a, const StationDialogFields& b) {
    return a.callsign == b.callsign && a.claimed == b.claimed && a.club == b.club &&
           a.category == b.category && a.contest == b.contest && a.email == b.email &&
           a.name == b.name && a.operators == b.operators && a.soapbox == b.soapbox &&
           a.address == b.address;
}

// One line per key, in the maps' sorted order of file and key, so two sides' texts line up for
// reading.
std::string SettingsText(const FakeSettingsStore& settings) {
    std::string values;
    for (const auto& [file, keys] : settings.files) {
        for (const auto& [key, value] : keys) {
            values += Visible(file + " " + key + " = " + value) + "\n";
        }
    }
    return values;
}

} // namespace

// The call name and both answers, the module's first, only when the answers differ.
std::string AnswersDiffer(std::string_view call, int module, int reference) {
    if (module == reference) {
        return {};
    }
    return std::string(call) + " gave " + std::to_string(module) + " / " +
           std::to_string(reference);
}

std::string WarningsDiffer(std::string_view module, std::string_view reference) {
    if (module == reference) {
        return {};
    }
    return "warning differs:\n" + Visible(std::string(module)) + "\n" +
           Visible(std::string(reference));
}

// The summary text is compared first; the result number is reported only when the texts agree.
std::string SummariesDiffer(std::string_view module, int moduleResult, std::string_view reference,
                            int referenceResult) {
    if (module != reference) {
        return "summaries differ:\n--- module:\n" + Visible(std::string(module)) +
               "\n--- reference:\n" + Visible(std::string(reference));
    }
    if (moduleResult != referenceResult) {
        return "*result " + std::to_string(moduleResult) + " / " + std::to_string(referenceResult);
    }
    return {};
}

// Settings count as equal only if both the stored values and the list of written keys match. The
// dialog is compared first by the number of runs, then run by run.
std::string SurroundingsDiffer(const FakePlatform& module, const FakePlatform& reference) {
    if (module.settings.files != reference.settings.files ||
        module.settings.writtenKeys != reference.settings.writtenKeys) {
        return "settings differ:\n--- module:\n" + SettingsText(module.settings) +
               "--- reference:\n" + SettingsText(reference.settings);
    }
    if (module.launcher.started != reference.launcher.started) {
        return "checker starts differ";
    }
    if (module.messages.shown != reference.messages.shown) {
        return "messages shown differ";
    }
    if (module.dialog.opened.size() != reference.dialog.opened.size()) {
        return "dialog runs differ";
    }
    for (std::size_t i = 0; i < module.dialog.opened.size(); ++i) {
        if (!SameFields(module.dialog.opened[i], reference.dialog.opened[i])) {
            return "dialog opened with other fields";
        }
    }
    return {};
}

// The first pass finds files missing from the reference or with other bytes, the second files only
// the reference wrote.
std::string FilesDiffer(const FileContents& module, const FileContents& reference) {
    if (module == reference) {
        return {};
    }
    std::string diff = "files differ:\n";
    for (const auto& [name, bytes] : module) {
        const auto it = reference.find(name);
        if (it == reference.end()) {
            diff += "only the module wrote " + Visible(name) + "\n";
        } else if (it->second != bytes) {
            diff += Visible(name) + " differs\n--- module:\n" + Visible(bytes) +
                    "\n--- reference:\n" + Visible(it->second) + "\n";
        }
    }
    for (const auto& [name, bytes] : reference) {
        if (module.count(name) == 0) {
            diff += "only the reference wrote " + Visible(name) + "\n";
        }
    }
    return diff;
}

} // namespace stats::testing
