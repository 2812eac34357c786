#include "log/hash_keys.h"

#include <cstring>

namespace stats {
namespace {

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL; // odd: multiplying loses nothing

constexpr std::uint64_t RotateLeft(std::uint64_t x, int bits) {
    return (x << bits) | (x >> (64 - bits));
}

// One step of a hash state: a bijection of the state for a given word, and
// of the word for a given state.
constexpr std::uint64_t Step(std::uint64_t state, std::uint64_t word) {
    return RotateLeft((state ^ word) * kMultiplier, 29);
}

// MurmurHash3's final mix, so that the low bits the tables use depend on
// every bit of the state.
constexpr std::uint64_t Avalanche(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    h ^= h >> 33;
    return h;
}

} // namespace

std::uint64_t HashText(std::string_view text) {
    const char* p = text.data();
    std::size_t n = text.size();
    std::uint64_t state = Step(0, n);
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        state = Step(state, word);
    }
    if (n > 0) {
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < n; ++i) {
            word |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
        }
        state = Step(state, word);
    }
    return state;
}

std::uint64_t MixKey(std::uint64_t a) {
    return Avalanche(a);
}

std::uint64_t MixKey(std::uint64_t a, std::uint64_t b) {
    return Avalanche(Step(Step(0, a), b));
}

std::uint64_t MixKey(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
    return Avalanche(Step(Step(Step(0, a), b), c));
}

} // namespace stats
