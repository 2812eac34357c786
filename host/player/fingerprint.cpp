#include "host/player/fingerprint.h"

namespace stats::player {
namespace {

// The finishing mix of SplitMix64: every bit of the input reaches every bit
// of the output.
std::uint64_t Mix(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBULL;
    x ^= x >> 31;
    return x;
}

std::uint64_t RotateLeft(std::uint64_t x, int bits) {
    return (x << bits) | (x >> (64 - bits));
}

} // namespace

// Two unrelated byte-wise hashes: FNV-1a with its 64-bit prime, and a
// multiply-rotate one, so that a collision in one is no collision in both.
void FingerprintMaker::Byte(unsigned char byte) {
    a_ = (a_ ^ byte) * 0x100000001B3ULL;
    b_ = RotateLeft((b_ + byte) * 0xFF51AFD7ED558CCDULL, 29);
}

FingerprintMaker& FingerprintMaker::Number(std::uint64_t number) {
    for (int shift = 0; shift < 64; shift += 8) {
        Byte(static_cast<unsigned char>(number >> shift));
    }
    return *this;
}

FingerprintMaker& FingerprintMaker::Text(std::string_view text) {
    Number(text.size());
    for (const char c : text) {
        Byte(static_cast<unsigned char>(c));
    }
    return *this;
}

Fingerprint FingerprintMaker::Done() const {
    return Fingerprint{Mix(a_ ^ RotateLeft(b_, 17)), Mix(b_ + 0x632BE59BD9B4E019ULL) ^ Mix(a_)};
}

} // namespace stats::player
