#include "game/persistence/RecordCodec.h"

#include "engine/io/Utf16.h"

namespace Varnholt::Strideon::IO {

void ApplyKeyedTransform(std::u16string& units, std::string_view key) {
  const std::size_t n = key.size();
  if (n == 0) return;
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
    if (++j == n) j = 0;
  }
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
