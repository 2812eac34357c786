/*
 * Collects result rows of a measure, its cells, a ratio and a goal, and renders them as Markdown
 * or JSON; each add method settles whether its row meets its goal when the row is added, and
 * AllMet reads those flags. The free helpers format numbers, times, sizes, grouped counts and JSON
 * strings for the cells and for both renderings.
 */
#include "bench/workload/results_table.h"

#include <cstdio>
#include <sstream>
#include <utility>

namespace stats::bench {
namespace {

std::string Limit(double limit) {
    char text[32];
    // %g keeps goals short: 1.5 prints as "1.5" and 100 as "100".
    std::snprintf(text, sizeof text, "%g", limit);
    return text;
}

} // namespace

void ResultsTable::AddAtMost(std::string measure, std::vector<std::string> cells, double ratio,
                             double limit) {
    // A NaN ratio, as from 0/0, compares false and so fails this goal and the at-least goal alike.
    rows_.push_back(
        {std::move(measure), std::move(cells), ratio, "<= " + Limit(limit), ratio <= limit});
}

void ResultsTable::AddAtLeast(std::string measure, std::vector<std::string> cells, double ratio,
                              double limit) {
    rows_.push_back(
        {std::move(measure), std::move(cells), ratio, ">= " + Limit(limit), ratio >= limit});
}

void ResultsTable::AddShown(std::string measure, std::vector<std::string> cells, double ratio) {
    // No goal text and met set, so a shown row never makes AllMet false and its Met cell stays
    // blank.
    rows_.push_back({std::move(measure), std::move(cells), ratio, "", true});
}

// A table with no rows counts as all met.
bool ResultsTable::AllMet() const {
    for (const ResultRow& row : rows_) {
        if (!row.met) {
            return false;
        }
    }
    return true;
}

std::string ResultsTable::Markdown() const {
    std::ostringstream md;
    md << "| Measurement |";
    for (const std::string& column : columns_) {
        md << " " << column << " |";
    }
    md << " Ratio | Goal | Met |\n|---|";
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        md << "---:|";
    }
    md << "---:|---|---|\n";
    for (const ResultRow& row : rows_) {
        md << "| " << row.measure << " |";
        for (const std::string& cell : row.cells) {
            md << " " << cell << " |";
        }
        md << " " << Number(row.ratio) << " | " << row.goal << " | "
           << (row.goal.empty() ? ""
               : row.met        ? "yes"
                                : "NO")
           << " |\n";
    }
    md << "\nAll goals met: " << (AllMet() ? "yes" : "NO") << "\n";
    return md.str();
}

std::string ResultsTable::Json(const std::string& extraMembers) const {
    std::ostringstream json;
    json << "{\n  \"rows\": [\n";
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const ResultRow& row = rows_[i];
        json << "    {\"measure\": " << JsonString(row.measure);
        // JSON names each cell after its column, so cells beyond the columns are left out here,
        // while Markdown writes them all.
        for (std::size_t c = 0; c < row.cells.size() && c < columns_.size(); ++c) {
            json << ", " << JsonString(columns_[c]) << ": " << JsonString(row.cells[c]);
        }
        json << ", \"ratio\": " << row.ratio << ", \"goal\": " << JsonString(row.goal)
             << ", \"met\": " << (row.met ? "true" : "false") << "}"
             << (i + 1 < rows_.size() ? "," : "") << "\n";
    }
    json << "  ],\n";
    if (!extraMembers.empty()) {
        // The text goes in as it is and needs no trailing comma; the one written after it
        // separates it from the last member.
        json << "  " << extraMembers << ",\n";
    }
    json << "  \"all_goals_met\": " << (AllMet() ? "true" : "false") << "\n}\n";
    return json.str();
}

std::string Number(double value) {
    char text[64];
    // Fewer decimals as the value grows: 123.4 gives "123", 12.34 gives "12.3", 1.234 gives
    // "1.23".
    std::snprintf(text, sizeof text, value >= 100 ? "%.0f" : value >= 10 ? "%.1f" : "%.2f", value);
    return text;
}

std::string Nanoseconds(double ns) {
    // 2500000 ns gives "2.50 ms"; 1500 ns gives "1.50 us".
    if (ns >= 1e6) {
        return Number(ns / 1e6) + " ms";
    }
    if (ns >= 1e3) {
        return Number(ns / 1e3) + " us";
    }
    return Number(ns) + " ns";
}

std::string Seconds(double seconds) {
    return Nanoseconds(seconds * 1e9);
}

std::string Megabytes(double bytes) {
    return Number(bytes / 1048576.0) + " MB";
}

std::string Grouped(std::size_t n) {
    std::string digits = std::to_string(n);
    // Inserting from the right keeps earlier positions valid: 1234567 takes a comma at 4, then at
    // 1, giving "1,234,567"; three digits or fewer get none.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return digits;
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Only quotes and backslashes are escaped; every other character is copied unchanged.
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

bool WriteText(const std::string& path, const std::string& text) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // A failing close counts as a failed write too, since buffered text is flushed there.
    return std::fclose(out) == 0 && written;
}

} // namespace stats::bench
