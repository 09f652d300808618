#pragma once
// A seedable source of random numbers (PCG32, O'Neill's XSH-RR output on a 64-bit LCG).
// Each user owns one and seeds it: there is no global state, so a seeded run repeats.
// Every draw is defined here (no standard-library distribution, whose results differ
// between library versions), so a seed gives the same numbers on every build.
#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 0x853c49e6748fea9bULL, uint64_t stream = 0xda3e39cb94b95bdbULL) {
    Seed(seed, stream);
  }

  void Seed(uint64_t seed, uint64_t stream = 0xda3e39cb94b95bdbULL) {
    state_ = 0;
    inc_ = (stream << 1u) | 1u;
    Next();
    state_ += seed;
    Next();
  }

  // Uniform over all 32-bit values.
  uint32_t Next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }

  // Uniform over 0 <= k < bound (0 when bound is 0). Rejection sampling: draws below
  // 2^32 mod bound are thrown away and drawn again, so no value is favoured; a draw that
  // is thrown away still advances the state.
  uint32_t Below(uint32_t bound) {
    if (bound == 0) return 0;
    const uint32_t threshold = static_cast<uint32_t>(-bound) % bound;
    for (;;) {
      const uint32_t r = Next();
      if (r >= threshold) return r % bound;
    }
  }

  // Uniform in [0, 1): the top 24 bits, so every value is exact in a float.
  float Value() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }

  // Uniform in [lo, hi] (lo when hi <= lo).
  float Range(float lo, float hi) {
    if (!(hi > lo)) return lo;
    float v = lo + (hi - lo) * Value();
    return v > hi ? hi : v;
  }

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 1;
};

}  // namespace engine
