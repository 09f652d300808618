#include "engine/serial/ShortestFloat.h"

#include <array>
#include <bit>
#include <cstring>

#include "engine/serial/FloatText.h"

namespace engine {

namespace {

// ---- Tables, worked out exactly at compile time ----

// An unsigned integer of 320 bits, enough for 10^45 * 2^64 and 2^(63 + 103).
struct Big {
  std::array<uint64_t, 5> w{};

  constexpr Big Shifted(int n) const {
    Big r;
    const int words = n / 64, bits = n % 64;
    for (int i = static_cast<int>(w.size()) - 1; i >= words; --i) {
      const std::size_t from = static_cast<std::size_t>(i - words);
      r.w[static_cast<std::size_t>(i)] = (w[from] << bits) | (bits && from ? w[from - 1] >> (64 - bits) : 0);
    }
    return r;
  }
  static constexpr Big Pow10(int n) {
    Big b;
    b.w[0] = 1;
    for (int i = 0; i < n; ++i) b = b.Times(10);
    return b;
  }
  constexpr Big Times(uint32_t m) const {
    Big r;
    unsigned __int128 carry = 0;
    for (std::size_t i = 0; i < w.size(); ++i) {
      const unsigned __int128 p = static_cast<unsigned __int128>(w[i]) * m + carry;
      r.w[i] = static_cast<uint64_t>(p);
      carry = p >> 64;
    }
    return r;
  }
  constexpr bool Bit(int i) const { return (w[static_cast<std::size_t>(i / 64)] >> (i % 64)) & 1; }
  constexpr int BitLength() const {
    for (int i = static_cast<int>(w.size()) - 1; i >= 0; --i)
      if (w[static_cast<std::size_t>(i)]) return i * 64 + 64 - std::countl_zero(w[static_cast<std::size_t>(i)]);
    return 0;
  }
  constexpr Big TwiceWith(bool bit) const {
    Big r;
    for (std::size_t i = w.size(); i-- > 0;) r.w[i] = (w[i] << 1) | (i ? w[i - 1] >> 63 : uint64_t{bit});
    return r;
  }
  constexpr Big Minus(const Big& o) const {
    Big r;
    uint64_t borrow = 0;
    for (std::size_t i = 0; i < w.size(); ++i) {
      const uint64_t d = w[i] - o.w[i];
      const uint64_t b2 = d > w[i] ? 1 : 0;
      r.w[i] = d - borrow;
      borrow = b2 | (r.w[i] > d ? 1 : 0);
    }
    return r;
  }
  constexpr bool operator<(const Big& o) const {
    for (std::size_t i = w.size(); i-- > 0;)
      if (w[i] != o.w[i]) return w[i] < o.w[i];
    return false;
  }
  constexpr bool operator<=(const Big& o) const { return !(o < *this); }
  // The 64 bits from bit `low` up (those above must be zero).
  constexpr uint64_t Bits64From(int low) const {
    uint64_t r = 0;
    for (int i = 63; i >= 0; --i) r = (r << 1) | (Bit(low + i) ? 1 : 0);
    return r;
  }
};

// Whether 10^j <= m * 2^(q-2), both sides scaled to integers by 2^(2-q) and 10^-j.
constexpr bool PowerOfTenAtMost(int j, int m, int q) {
  const Big left = Big::Pow10(j > 0 ? j : 0).Shifted(q < 2 ? 2 - q : 0);
  const Big right = Big::Pow10(j < 0 ? -j : 0).Times(static_cast<uint32_t>(m)).Shifted(q > 2 ? q - 2 : 0);
  return left <= right;
}

// floor(log10(m * 2^(q-2))) for m = 4 (the whole ulp) or m = 3 (three quarters of it,
// the width of the interval below a power of two), from an estimate put right exactly.
constexpr int FloorLog10(int m, int q) {
  int k = (q * 315653) >> 20;  // log10(2) ~ 315653 / 2^20
  while (!PowerOfTenAtMost(k, m, q)) --k;
  while (PowerOfTenAtMost(k + 1, m, q)) ++k;
  return k;
}

// The binary exponent q of a float's significand c (value c * 2^q) by its exponent field.
constexpr int BinaryExponent(int field) { return field ? field - 150 : -149; }

struct Scale {
  int8_t k;      // the decimal scale: candidates are multiples of 10^k
  int8_t shift;  // h: the significand's left shift before the multiplication
  uint8_t pow;   // index into kPowers of 10^-k
};

constexpr int kMinPow = -31, kMaxPow = 45;  // the range of -k over all floats

// 10^j = g * 2^(e - 63) for j in [kMinPow, kMaxPow], g in [2^63, 2^64): g rounded up
// (the floor plus one) and e = floor(log2 10^j).
struct Power {
  uint64_t g;
  int e;
};

constexpr Power MakePower(int j) {
  if (j >= 0) {
    const Big n = Big::Pow10(j);
    const int bits = n.BitLength();
    if (bits <= 64) return {(n.w[0] << (64 - bits)) + 1, bits - 1};
    return {n.Bits64From(bits - 64) + 1, bits - 1};
  }
  // 10^j = 1 / d with d = 10^-j between 2^(b-1) and 2^b: e = -b, g = floor(2^(63+b) / d) + 1.
  const Big d = Big::Pow10(-j);
  const int b = d.BitLength();
  Big r;
  uint64_t q = 0;
  for (int i = 63 + b; i >= 0; --i) {
    r = r.TwiceWith(i == 63 + b);
    q <<= 1;
    if (d <= r) {
      r = r.Minus(d);
      q |= 1;
    }
  }
  return {q + 1, -b};
}

constexpr auto kPowers = [] {
  std::array<Power, kMaxPow - kMinPow + 1> t{};
  for (int j = kMinPow; j <= kMaxPow; ++j) t[static_cast<std::size_t>(j - kMinPow)] = MakePower(j);
  return t;
}();

constexpr Scale MakeScale(int field, bool belowPowerOfTwo) {
  const int q = BinaryExponent(field);
  const int k = FloorLog10(belowPowerOfTwo ? 3 : 4, q);
  const int j = -k;
  // The product's upper word holds the scaled value with 32 fraction bits:
  // x * 2^h * g = x * 2^q * 10^-k * 2^96 when h = q + e + 33.
  const int h = q + kPowers[static_cast<std::size_t>(j - kMinPow)].e + 33;
  return {static_cast<int8_t>(k), static_cast<int8_t>(h), static_cast<uint8_t>(j - kMinPow)};
}

// By exponent field: the scale of a float whose interval is symmetric, and that of the
// power of two below which the interval is a quarter ulp deep.
constexpr auto kScales = [] {
  std::array<Scale, 256> t{};
  for (int f = 0; f < 255; ++f) t[static_cast<std::size_t>(f)] = MakeScale(f, false);
  return t;
}();
constexpr auto kPowerOfTwoScales = [] {
  std::array<Scale, 256> t{};
  for (int f = 2; f < 255; ++f) t[static_cast<std::size_t>(f)] = MakeScale(f, true);
  return t;
}();

static_assert([] {
  for (int f = 0; f < 255; ++f)
    for (const Scale& s : {kScales[static_cast<std::size_t>(f)], kPowerOfTwoScales[static_cast<std::size_t>(f)]})
      if (-s.k < kMinPow || -s.k > kMaxPow || s.shift < 0 || s.shift > 36) return false;
  return true;
}());

// ---- The search ----

// x * 2^h * g / 2^96 rounded to odd: the integer part, its lowest bit set when a fraction
// shows in the 32 fraction bits. An exact integer's error from g's rounding stays below
// bit 64 and never shows.
inline uint64_t ScaledToOdd(uint64_t g, uint64_t cp) {
  const uint64_t upper = static_cast<uint64_t>((static_cast<unsigned __int128>(g) * cp) >> 64);
  return (upper >> 32) | ((upper & 0xffffffffu) != 0);
}

inline ShortestDecimal StripZeros(uint64_t digits, int exponent) {
  uint32_t d = static_cast<uint32_t>(digits);
  while (d % 10 == 0) {
    d /= 10;
    ++exponent;
  }
  return {d, exponent};
}

inline ShortestDecimal Search(uint32_t bits) {
  const uint32_t field = (bits >> 23) & 0xff, fraction = bits & 0x7fffff;
  if (field == 0 && fraction == 0) return {};
  const uint64_t c = field ? (fraction | (uint64_t{1} << 23)) : fraction;
  const bool belowPowerOfTwo = fraction == 0 && field > 1;
  const Scale& s = belowPowerOfTwo ? kPowerOfTwoScales[field] : kScales[field];
  const uint64_t g = kPowers[s.pow].g;
  // The float and its interval's ends, as four times the significand, scaled by 10^-k.
  const uint64_t cb = c << 2;
  const uint64_t vb = ScaledToOdd(g, cb << s.shift);
  const uint64_t vl = ScaledToOdd(g, (cb - (belowPowerOfTwo ? 1 : 2)) << s.shift);
  const uint64_t vr = ScaledToOdd(g, (cb + 2) << s.shift);
  // An open interval (odd significand) keeps its ends out.
  const uint64_t open = c & 1;
  const uint64_t low = vb >> 2;
  // At most one multiple of ten (one digit fewer) inside; if so it is the answer.
  const uint64_t low10 = low / 10 * 10, high10 = low10 + 10;
  const bool low10In = vl + open <= low10 << 2, high10In = (high10 << 2) + open <= vr;
  if (low10In != high10In) return StripZeros(low10In ? low10 : high10, s.k);
  // Otherwise the nearer of the two neighbours inside, a tie to the even one.
  const uint64_t high = low + 1;
  const bool lowIn = vl + open <= low << 2, highIn = (high << 2) + open <= vr;
  if (lowIn != highIn) return StripZeros(lowIn ? low : high, s.k);
  const int64_t above = static_cast<int64_t>(vb - ((low + high) << 1));
  return StripZeros(above < 0 || (above == 0 && (low & 1) == 0) ? low : high, s.k);
}

// "00" to "99".
constexpr auto kPairs = [] {
  std::array<char, 200> t{};
  for (int i = 0; i < 100; ++i) {
    t[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    t[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return t;
}();

constexpr auto kPowersOfTen = [] {
  std::array<uint32_t, 10> t{};
  uint32_t p = 1;
  for (auto& x : t) {
    x = p;
    p *= 10;
  }
  return t;
}();

// The number of digits of d > 0 (at most 9 for a float's shortest digits).
inline int DigitCount(uint32_t d) {
  const int guess = ((32 - std::countl_zero(d)) * 1233) >> 12;  // floor(log10(2^bits))
  return guess + (d >= kPowersOfTen[static_cast<std::size_t>(guess)]);
}

// The eight digits of d < 10^8 as characters, the first in the lowest byte: split in
// lanes (two of four digits, four of two, eight of one) by multiplying by reciprocals.
inline uint64_t EightDigits(uint32_t d) {
  const uint64_t high4 = d / 10000;
  const uint64_t fours = high4 | (d - high4 * 10000) << 32;
  const uint64_t high2 = (fours * 5243) >> 19 & 0x0000007f0000007f;  // / 100 in each lane
  const uint64_t twos = high2 | (fours - high2 * 100) << 16;
  const uint64_t high1 = (twos * 103) >> 10 & 0x000f000f000f000f;  // / 10 in each lane
  return (high1 | (twos - high1 * 10) << 8) + 0x3030303030303030;
}

inline void Store8(char* out, uint64_t chars) { std::memcpy(out, &chars, 8); }

}  // namespace

ShortestDecimal ShortestDigits(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  return Search(bits);
}

std::size_t ShortestFloatText(float value, char* out) {
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  char* o = out;
  if (bits >> 31) *o++ = '-';
  const ShortestDecimal dec = Search(bits);
  if (dec.digits == 0) {
    std::memcpy(o, "0.0", 3);
    return static_cast<std::size_t>(o + 3 - out);
  }
  // The k digits, moved up to nine (zeros behind), as a first character and eight more
  // held in a register: stored whole, never stored in pieces and read back (a stall).
  const int k = DigitCount(dec.digits);
  const uint32_t nine = dec.digits * kPowersOfTen[static_cast<std::size_t>(9 - k)];
  const char first = static_cast<char>('0' + nine / 100000000);
  const uint64_t rest = EightDigits(nine % 100000000);
  const int n = dec.exponent + k;  // the decimal point sits after n digits
  // The output has room for every store below: at most 18 of its 32 characters are kept.
  if (k <= n && n <= 15) {
    // Whole: the digits, their zeros and ".0".
    o[0] = first;
    Store8(o + 1, rest);
    std::memset(o + k, '0', 16);
    o[n] = '.';
    o[n + 1] = '0';
    o += n + 2;
  } else if (0 < n && n <= 15) {
    // The point inside the digits: those after it stored again one place on.
    o[0] = first;
    Store8(o + 1, rest);
    Store8(o + n + 1, rest >> (8 * (n - 1)));
    o[n] = '.';
    o += k + 1;
  } else if (-4 < n && n <= 0) {
    std::memcpy(o, "0.000000", 8);
    o += 2 - n;
    o[0] = first;
    Store8(o + 1, rest);
    o += k;
  } else {
    o[0] = first;
    o[1] = '.';
    Store8(o + 2, rest);
    o += k > 1 ? k + 1 : 1;
    *o++ = 'e';
    int x = n - 1;
    *o++ = x < 0 ? '-' : '+';
    if (x < 0) x = -x;
    if (x >= 100) *o++ = static_cast<char>('0' + x / 100);
    std::memcpy(o, &kPairs[2 * (x % 100)], 2);
    o += 2;
  }
  return static_cast<std::size_t>(o - out);
}

}  // namespace engine
