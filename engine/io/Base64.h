#pragma once
// Base64 (RFC 4648, standard alphabet, '=' padding).
//
// Decoding is strict: the length is a multiple of 4, only the alphabet appears, padding
// only as the last one or two characters, and the unused bits before padding are zero,
// so each byte string has exactly one accepted text. Anything else fails.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::io {

std::string Base64Encode(const uint8_t* data, std::size_t size);
inline std::string Base64Encode(const std::vector<uint8_t>& bytes) { return Base64Encode(bytes.data(), bytes.size()); }

// False (and `out` emptied) for text that is not canonical Base64.
bool Base64Decode(std::string_view text, std::vector<uint8_t>& out);
// The decoded size of valid text of that length and padding, without decoding.
std::size_t Base64DecodedSize(std::string_view text);

}  // namespace engine::io
