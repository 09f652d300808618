/*
 * Converts record text to keyed UTF-16LE bytes and back along two routes that give the same bytes
 * for the same ASCII text and key. The whole-text pair, EncodeRecordText and DecodeRecordText,
 * tries a single ASCII pass and falls back to a UTF-16 string and ApplyKeyedTransform. The
 * piecewise pair, WidenTransformed and ReadTransformed, takes a pattern prepared once by
 * KeyedTransformPattern and works in chunks of 64 units. The rule that turns a key byte into an
 * XOR value is written out separately in each route, so a change to one must be made in all of
 * them or stored records stop decoding.
 */
#include "game/persistence/RecordCodec.h"

#include <bit>
#include <cstring>

#include "engine/io/Utf16.h"

namespace Varnholt::Strideon::IO {

void ApplyKeyedTransform(std::u16string& units, std::string_view key) {
  const std::size_t n = key.size();
  if (n == 0) return;
  // The XOR values are worked out once into this stack buffer. A key longer than 256 bytes would
  // overrun it, so the branch below computes the value afresh for each unit instead.
  char16_t k[256];
  if (n > sizeof k / sizeof k[0]) {
    for (std::size_t i = 0; i < units.size(); ++i) {
      const auto byte = static_cast<uint8_t>(key[i % n]);
      units[i] = static_cast<char16_t>(units[i] ^ static_cast<char16_t>(1 + byte % 127));
    }
    return;
  }
  for (std::size_t j = 0; j < n; ++j) k[j] = static_cast<char16_t>(1 + static_cast<uint8_t>(key[j]) % 127);
  std::size_t j = 0;
  for (char16_t& u : units) {
    u = static_cast<char16_t>(u ^ k[j]);
    // Wrapping by comparison visits the same indices as i % n without a division per unit.
    if (++j == n) j = 0;
  }
}

std::vector<char16_t> KeyedTransformPattern(std::string_view key) {
  const std::size_t n = key.size();
  if (n == 0) return {};
  // Rounds 64 up to whole key lengths: 5 bytes give 5 * 13 = 65 units, 100 bytes give 100. Whole
  // lengths matter because the end of the pattern must join its start at key byte 0.
  std::vector<char16_t> pattern(n * ((64 + n - 1) / n));
  for (std::size_t i = 0; i < pattern.size(); ++i)
    pattern[i] = static_cast<char16_t>(1 + static_cast<uint8_t>(key[i % n]) % 127);
  return pattern;
}

namespace {

// The text goes through in chunks of a fixed number of units (so the loops vectorise),
// each against the pattern from its own offset: the pattern is extended by a chunk.
constexpr std::size_t kChunk = 64;

std::vector<char16_t> Extended(const std::vector<char16_t>& pattern) {
  // An offset is below the pattern's size, so the 64 units that follow it lie inside the extended
  // copy and a chunk needs no wrap. The pattern must not be empty (the modulo below would divide
  // by zero); both callers return before that.
  std::vector<char16_t> ext(pattern.size() + kChunk);
  for (std::size_t j = 0; j < ext.size(); ++j) ext[j] = pattern[j % pattern.size()];
  return ext;
}

char16_t LoadLe(const uint8_t* p) {
  if constexpr (std::endian::native == std::endian::little) {
    char16_t u;
    // The byte pointer may be unaligned for a char16_t, so the unit is copied rather than read
    // through a cast.
    std::memcpy(&u, p, 2);
    return u;
  } else {
    return static_cast<char16_t>(p[0] | (p[1] << 8));
  }
}

void StoreLe(char16_t u, uint8_t* p) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(p, &u, 2);
  } else {
    p[0] = static_cast<uint8_t>(u);
    p[1] = static_cast<uint8_t>(u >> 8);
  }
}

// Reads exactly 64 characters and 64 pattern units and writes 128 bytes. The buffers must not
// overlap, as __restrict promises the compiler.
void WidenChunk(const unsigned char* __restrict in, const char16_t* __restrict k, uint8_t* __restrict out) {
  char16_t block[kChunk];
  for (std::size_t j = 0; j < kChunk; ++j) block[j] = static_cast<char16_t>(in[j] ^ k[j]);
  if constexpr (std::endian::native == std::endian::little)
    std::memcpy(out, block, sizeof block);
  else
    for (std::size_t j = 0; j < kChunk; ++j) StoreLe(block[j], out + 2 * j);
}

void ReadChunk(const uint8_t* __restrict data, const char16_t* __restrict k, char16_t* __restrict units) {
  char16_t block[kChunk];
  if constexpr (std::endian::native == std::endian::little)
    std::memcpy(block, data, sizeof block);
  else
    for (std::size_t j = 0; j < kChunk; ++j) block[j] = LoadLe(data + 2 * j);
  for (std::size_t j = 0; j < kChunk; ++j) units[j] = static_cast<char16_t>(block[j] ^ k[j]);
}

}  // namespace

void WidenTransformed(const char* text, std::size_t size, const std::vector<char16_t>& pattern, uint8_t* out,
                      std::size_t first) {
  const auto* in = reinterpret_cast<const unsigned char*>(text);
  if (pattern.empty()) {
    // Without a key each character only gains a zero high byte.
    for (std::size_t i = 0; i < size; ++i) StoreLe(in[i], out + 2 * i);
    return;
  }
  const std::vector<char16_t> k = Extended(pattern);
  const std::size_t period = pattern.size();
  // A later piece resumes where the earlier one stopped: with a period of 65 and first = 70 it
  // starts at pattern unit 5.
  std::size_t i = 0, offset = first % period;
  for (; i + kChunk <= size; i += kChunk) {
    WidenChunk(in + i, k.data() + offset, out + 2 * i);
    offset += kChunk;
    // One subtraction is enough because a pattern from KeyedTransformPattern has at least 64
    // units: with period 65, offset 40 becomes 104, then 39. A shorter pattern would let the
    // offset run past the extended copy.
    if (offset >= period) offset -= period;
  }
  // Fewer than 64 characters are left, so j stays inside the extended copy without wrapping.
  for (std::size_t j = offset; i < size; ++i, ++j) StoreLe(static_cast<char16_t>(in[i] ^ k[j]), out + 2 * i);
}

// Reading starts at pattern unit 0, so `data` must be the start of a transformed text and not a
// later piece.
void ReadTransformed(const uint8_t* data, std::size_t count, const std::vector<char16_t>& pattern, char16_t* units) {
  if (pattern.empty()) {
    for (std::size_t i = 0; i < count; ++i) units[i] = LoadLe(data + 2 * i);
    return;
  }
  const std::vector<char16_t> k = Extended(pattern);
  const std::size_t period = pattern.size();
  std::size_t i = 0, offset = 0;
  for (; i + kChunk <= count; i += kChunk) {
    ReadChunk(data + 2 * i, k.data() + offset, units + i);
    offset += kChunk;
    if (offset >= period) offset -= period;
  }
  for (std::size_t j = offset; i < count; ++i, ++j) units[i] = static_cast<char16_t>(LoadLe(data + 2 * i) ^ k[j]);
}

namespace {

// The key's XOR values, one per key byte.
std::vector<char16_t> KeyUnits(std::string_view key) {
  std::vector<char16_t> k(key.size());
  for (std::size_t j = 0; j < key.size(); ++j) k[j] = static_cast<char16_t>(1 + static_cast<uint8_t>(key[j]) % 127);
  return k;
}

}  // namespace

bool EncodeRecordText(std::string_view json, std::string_view key, std::vector<uint8_t>& out) {
  // Plain ASCII text (what the JSON writer makes of records) in one pass.
  bool ascii = true;
  for (char c : json)
    if (static_cast<uint8_t>(c) >= 0x80) {
      ascii = false;
      break;
    }
  // An ASCII byte XORed with a value of 1 to 127 stays below 0x80, so no surrogate or multi-byte
  // case can arise here. 'A' (0x41) under key byte '1' (49, value 50 = 0x32) gives 0x73 and is
  // stored as 73 00.
  if (ascii && !key.empty()) {
    const std::vector<char16_t> k = KeyUnits(key);
    out.resize(json.size() * 2);
    std::size_t j = 0;
    for (std::size_t i = 0; i < json.size(); ++i) {
      const char16_t unit = static_cast<char16_t>(static_cast<uint8_t>(json[i]) ^ k[j]);
      out[2 * i] = static_cast<uint8_t>(unit);
      out[2 * i + 1] = static_cast<uint8_t>(unit >> 8);
      if (++j == k.size()) j = 0;
    }
    return true;
  }
  std::u16string units;
  if (!engine::io::Utf8ToUtf16(json, units)) {
    // A failed conversion leaves no bytes of an earlier call in `out`.
    out.clear();
    return false;
  }
  ApplyKeyedTransform(units, key);
  out = engine::io::Utf16ToLeBytes(units);
  return true;
}

bool DecodeRecordText(const uint8_t* data, std::size_t size, std::string_view key, std::string& json,
                      std::size_t maxBytes) {
  json.clear();
  if (size > maxBytes || size % 2 != 0) return false;
  if (!key.empty()) {
    // One pass while the units are ASCII; anything else goes the general way.
    const std::vector<char16_t> k = KeyUnits(key);
    json.resize(size / 2);
    std::size_t j = 0;
    bool ascii = true;
    for (std::size_t i = 0; i < size / 2; ++i) {
      const char16_t unit = static_cast<char16_t>((data[2 * i] | (data[2 * i + 1] << 8)) ^ k[j]);
      if (unit >= 0x80) {
        // The first unit outside ASCII ends the quick pass. What was written to `json` is dropped
        // and the whole text is decoded again below, so no half result is kept.
        ascii = false;
        break;
      }
      json[i] = static_cast<char>(unit);
      if (++j == k.size()) j = 0;
    }
    if (ascii) return true;
    json.clear();
  }
  std::u16string units;
  if (!engine::io::LeBytesToUtf16(data, size, units)) return false;
  ApplyKeyedTransform(units, key);
  return engine::io::Utf16ToUtf8(units, json);
}

}  // namespace Varnholt::Strideon::IO
