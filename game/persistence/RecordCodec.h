#pragma once
// How a stored record's JSON text becomes bytes and back.
//
// The text's UTF-16 code units are each XORed with k[i mod n], where n is the key's
// length in bytes and k[j] = 1 + (key byte j mod 127); the units are then written
// little-endian without a byte-order mark. The transform is its own inverse under the
// same key, and it keeps a surrogate a surrogate of the same kind (only the low seven
// bits change), so a valid text stays valid. An empty key changes nothing.
//
// Decoding fails (false) for an odd number of bytes, a lone surrogate or more bytes
// than `maxBytes`; whether the text is the right JSON is the caller's to check.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Varnholt::Strideon::IO {

void ApplyKeyedTransform(std::u16string& units, std::string_view key);

// The transform's XOR values k[] repeated over whole keys to at least 64 units, so that
// unit i of a text takes pattern[i % pattern.size()]; empty for an empty key.
std::vector<char16_t> KeyedTransformPattern(std::string_view key);
// The `size` ASCII characters of `text` as transformed UTF-16LE: 2 * size bytes at `out`.
// `first` is the index of text[0] in the whole text, for a text transformed in pieces.
void WidenTransformed(const char* text, std::size_t size, const std::vector<char16_t>& pattern, uint8_t* out,
                      std::size_t first = 0);
// The `count` little-endian units at `data` through the transform, into `units`.
void ReadTransformed(const uint8_t* data, std::size_t count, const std::vector<char16_t>& pattern, char16_t* units);

// False only for text that is not UTF-8.
bool EncodeRecordText(std::string_view json, std::string_view key, std::vector<uint8_t>& out);
bool DecodeRecordText(const uint8_t* data, std::size_t size, std::string_view key, std::string& json,
                      std::size_t maxBytes = static_cast<std::size_t>(-1));

}  // namespace Varnholt::Strideon::IO
