// A read-only view of one of the rules' tables, to walk with a range for.
#pragma once

#include <cstddef>

namespace stats {

template <typename Row> class RuleTable {
  public:
    template <std::size_t N> constexpr RuleTable(const Row (&rows)[N]) : rows_(rows), size_(N) {}

    constexpr const Row* begin() const { return rows_; }
    constexpr const Row* end() const { return rows_ + size_; }
    constexpr std::size_t size() const { return size_; }
    constexpr const Row& operator[](std::size_t i) const { return rows_[i]; }

  private:
    const Row* rows_;
    std::size_t size_;
};

} // namespace stats
