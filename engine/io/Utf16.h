#pragma once
// UTF-8 text to and from UTF-16 code units and their little-endian bytes (no byte-order
// mark). Each conversion fails on input that is not well-formed: invalid or overlong
// UTF-8, encoded surrogates, code points past U+10FFFF, an odd number of bytes, a lone
// surrogate unit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::io {

// Appends one code point (at most U+10FFFF, no surrogate) as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

bool Utf8ToUtf16(std::string_view utf8, std::u16string& out);
bool Utf16ToUtf8(std::u16string_view units, std::string& out);

std::vector<uint8_t> Utf16ToLeBytes(std::u16string_view units);
// Units from bytes, pairing only; surrogates are not checked here.
bool LeBytesToUtf16(const uint8_t* data, std::size_t size, std::u16string& out);

// The two steps together.
bool Utf8ToUtf16Le(std::string_view utf8, std::vector<uint8_t>& out);
bool Utf16LeToUtf8(const uint8_t* data, std::size_t size, std::string& out);

}  // namespace engine::io
