/*
 * Converts text between UTF-8 and UTF-16 by decoding one code point at a time, checking it, and
 * encoding it in the other form. The little-endian functions chain two steps through a local unit
 * string: text to units to bytes, or bytes to units to text. Validation sits in the two decoding
 * loops, so the byte steps only split or pair units.
 */
#include "engine/io/Utf16.h"

namespace engine::io {

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // The lead byte takes the bits above the low six: U+00E9 gives 0xC3 0xA9.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool Utf8ToUtf16(std::string_view s, std::u16string& out) {
  out.clear();
  // Enough for any input, since no sequence yields more units than it has bytes (four bytes give
  // two units).
  out.reserve(s.size());
  std::size_t i = 0;
  const std::size_t n = s.size();
  // Includes the bounds check, so a sequence cut off by the end of the input fails instead of
  // reading past it.
  auto cont = [&](std::size_t k) { return k < n && (static_cast<uint8_t>(s[k]) & 0xC0) == 0x80; };
  while (i < n) {
    uint8_t b = static_cast<uint8_t>(s[i]);
    uint32_t cp;
    std::size_t len;
    if (b < 0x80) {
      cp = b;
      len = 1;
    } else if (b >= 0xC2 && b < 0xE0) {
      // Leads 0xC0 and 0xC1 never get here; they could only encode values below 0x80, which is
      // overlong.
      if (!cont(i + 1)) return false;
      cp = (uint32_t(b & 0x1F) << 6) | (static_cast<uint8_t>(s[i + 1]) & 0x3F);
      len = 2;
    } else if (b >= 0xE0 && b < 0xF0) {
      if (!cont(i + 1) || !cont(i + 2)) return false;
      cp = (uint32_t(b & 0x0F) << 12) | (uint32_t(static_cast<uint8_t>(s[i + 1]) & 0x3F) << 6) |
           (static_cast<uint8_t>(s[i + 2]) & 0x3F);
      // The lead byte alone cannot rule these out: 0xE0 0x80 0x80 decodes to 0, and 0xED 0xA0 0x80
      // to the surrogate 0xD800.
      if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
      len = 3;
    } else if (b >= 0xF0 && b < 0xF5) {
      if (!cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return false;
      cp = (uint32_t(b & 0x07) << 18) | (uint32_t(static_cast<uint8_t>(s[i + 1]) & 0x3F) << 12) |
           (uint32_t(static_cast<uint8_t>(s[i + 2]) & 0x3F) << 6) | (static_cast<uint8_t>(s[i + 3]) & 0x3F);
      if (cp < 0x10000 || cp > 0x10FFFF) return false;
      len = 4;
    } else {
      return false;
    }
    if (cp >= 0x10000) {
      // The 20 bits left are split ten and ten: U+1F600 becomes 0xF600, giving 0xD83D and 0xDE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return true;
}

bool Utf16ToUtf8(std::u16string_view u, std::string& out) {
  out.clear();
  out.reserve(u.size());
  for (std::size_t i = 0; i < u.size(); ++i) {
    uint32_t cp = u[i];
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (i + 1 >= u.size() || u[i + 1] < 0xDC00 || u[i + 1] > 0xDFFF) {
        out.clear();
        return false;
      }
      cp = 0x10000 + ((cp - 0xD800) << 10) + (u[i + 1] - 0xDC00);
      // The low surrogate is consumed here; otherwise the next pass would reject it as a lone one.
      ++i;
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      out.clear();
      return false;
    }
    AppendUtf8(out, cp);
  }
  return true;
}

std::vector<uint8_t> Utf16ToLeBytes(std::u16string_view units) {
  std::vector<uint8_t> out;
  out.reserve(units.size() * 2);
  for (char16_t c : units) {
    // Shifts rather than a memory copy keep the order the same on any host: 0xD83D is stored as
    // 0x3D 0xD8.
    out.push_back(static_cast<uint8_t>(c & 0xFF));
    out.push_back(static_cast<uint8_t>(c >> 8));
  }
  return out;
}

bool LeBytesToUtf16(const uint8_t* data, std::size_t size, std::u16string& out) {
  out.clear();
  if (size % 2 != 0) return false;
  out.resize(size / 2);
  for (std::size_t i = 0; i < size / 2; ++i)
    out[i] = static_cast<char16_t>(data[2 * i] | (uint16_t{data[2 * i + 1]} << 8));
  return true;
}

bool Utf8ToUtf16Le(std::string_view utf8, std::vector<uint8_t>& out) {
  std::u16string units;
  if (!Utf8ToUtf16(utf8, units)) {
    // Utf8ToUtf16 may leave a converted prefix in its output when it fails, but that stays in the
    // local string.
    out.clear();
    return false;
  }
  out = Utf16ToLeBytes(units);
  return true;
}

bool Utf16LeToUtf8(const uint8_t* data, std::size_t size, std::string& out) {
  std::u16string units;
  if (!LeBytesToUtf16(data, size, units)) {
    out.clear();
    return false;
  }
  return Utf16ToUtf8(units, out);
}

}  // namespace engine::io
