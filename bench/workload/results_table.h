// The table every benchmark ends with: one row a measure, its figures as
// shown, the ratio a goal is about, the goal and whether it is met; written
// as Markdown and as JSON.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace stats::bench {

struct ResultRow {
    std::string measure;
    std::vector<std::string> cells; // one a column, as shown
    double ratio = 0;
    std::string goal; // "<= 2", ">= 100", or empty: shown only
    bool met = true;
};

class ResultsTable {
  public:
    explicit ResultsTable(std::vector<std::string> columns) : columns_(std::move(columns)) {}

    // A row whose ratio is held to at most (or at least) `limit`.
    void AddAtMost(std::string measure, std::vector<std::string> cells, double ratio, double limit);
    void AddAtLeast(std::string measure, std::vector<std::string> cells, double ratio,
                    double limit);
    void AddShown(std::string measure, std::vector<std::string> cells, double ratio);

    bool AllMet() const;
    const std::vector<ResultRow>& Rows() const { return rows_; }
    std::string Markdown() const;
    // {"rows": [...], <extra members>, "all_goals_met": ...}; `extraMembers`
    // is JSON text of members (`"name": value, ...`) or empty.
    std::string Json(const std::string& extraMembers = "") const;

  private:
    std::vector<std::string> columns_;
    std::vector<ResultRow> rows_;
};

// Figures as the tables show them.
std::string Number(double value); // 3 significant digits or whole
std::string Nanoseconds(double ns);
std::string Seconds(double seconds);
std::string Megabytes(double bytes);
std::string Grouped(std::size_t n); // 30,000
std::string JsonString(const std::string& text);

// Writes the text to the file; false when it cannot.
bool WriteText(const std::string& path, const std::string& text);

} // namespace stats::bench
