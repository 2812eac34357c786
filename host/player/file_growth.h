// What a file that someone else appends to has gained since it was last
// looked at: the player reads the lines the module adds to its rejected-QSO
// file, which it flushes line by line.
#pragma once

#include <cstdint>
#include <string>

namespace stats::player {

class FileGrowth {
  public:
    // Watches `path` from its present size (0 when it is not there).
    void Watch(std::string path);
    // The bytes added since the last look; empty when none.
    std::string Take();

  private:
    std::string path_;
    std::uint64_t seen_ = 0;
};

} // namespace stats::player
