// A 128-bit fingerprint of a few texts and numbers. The player keeps one for
// each stored QSO instead of the QSO itself, so that a log of a million QSOs
// costs it a few dozen bytes a QSO; that two different QSOs of such a log
// share one is a chance far below one in 10^20.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace stats::player {

struct Fingerprint {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    bool operator==(const Fingerprint& other) const {
        return high == other.high && low == other.low;
    }
};

struct FingerprintHash {
    std::size_t operator()(const Fingerprint& f) const { return static_cast<std::size_t>(f.low); }
};

// Takes the parts one by one; a text's length goes in with it, so that
// ("AB", "C") and ("A", "BC") differ.
class FingerprintMaker {
  public:
    FingerprintMaker& Text(std::string_view text);
    FingerprintMaker& Number(std::uint64_t number);
    Fingerprint Done() const;

  private:
    void Byte(unsigned char byte);
    std::uint64_t a_ = 0x9E3779B97F4A7C15ULL;
    std::uint64_t b_ = 0xC2B2AE3D27D4EB4FULL;
};

} // namespace stats::player
