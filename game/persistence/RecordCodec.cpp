#include "game/persistence/RecordCodec.h"

#include "engine/io/Utf16.h"

namespace Varnholt::Strideon::IO {

void ApplyKeyedTransform(std::u16string& units, std::string_view key) {
  const std::size_t n = key.size();
  if (n == 0) return;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const auto byte = static_cast<uint8_t>(key[i % n]);
    units[i] = static_cast<char16_t>(units[i] ^ static_cast<char16_t>(1 + byte % 127));
  }
}

bool EncodeRecordText(std::string_view json, std::string_view key, std::vector<uint8_t>& out) {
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
  if (size > maxBytes) return false;
  std::u16string units;
  if (!engine::io::LeBytesToUtf16(data, size, units)) return false;
  ApplyKeyedTransform(units, key);
  return engine::io::Utf16ToUtf8(units, json);
}

}  // namespace Varnholt::Strideon::IO
