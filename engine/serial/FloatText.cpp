/*
 * Writes a float as its shortest round-trip decimal: to_chars picks the digits, and the code below
 * only lays them out as fixed or exponent text. No terminating NUL is written, so the caller must
 * use the returned length.
 */
#include "engine/serial/FloatText.h"

#include <charconv>
#include <cstring>

namespace engine {

std::size_t FloatText(float value, char* out) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  const char* p = buf;
  char* o = out;
  if (*p == '-') {
    *o++ = '-';
    ++p;
  }
  // Shortest digits d1 d2 ... dk and the exponent e of d1.d2...dk x 10^e.
  char digits[16];
  int k = 0;
  for (; p < r.ptr && *p != 'e'; ++p)
    if (*p != '.') digits[k++] = *p;
  int e = 0;
  if (p < r.ptr) {
    ++p;
    if (*p == '+') ++p;
    std::from_chars(p, r.ptr, e);
  }
  while (k > 1 && digits[k - 1] == '0') --k;
  // The layout follows from k digits and n: 100 has k=1, n=3 and gives "100.0"; 12.5 has k=3, n=2;
  // 0.25 has n=0 and takes no extra zero after "0."; 1e-05 has n=-4 and falls through to the
  // exponent form.
  const int n = e + 1;  // the decimal point sits after n digits
  if (k <= n && n <= 15) {
    std::memcpy(o, digits, static_cast<std::size_t>(k));
    o += k;
    std::memset(o, '0', static_cast<std::size_t>(n - k));
    o += n - k;
    *o++ = '.';
    *o++ = '0';
  } else if (0 < n && n <= 15) {
    std::memcpy(o, digits, static_cast<std::size_t>(n));
    o += n;
    *o++ = '.';
    std::memcpy(o, digits + n, static_cast<std::size_t>(k - n));
    o += k - n;
  } else if (-4 < n && n <= 0) {
    *o++ = '0';
    *o++ = '.';
    std::memset(o, '0', static_cast<std::size_t>(-n));
    o += -n;
    std::memcpy(o, digits, static_cast<std::size_t>(k));
    o += k;
  } else {
    *o++ = digits[0];
    if (k > 1) {
      *o++ = '.';
      std::memcpy(o, digits + 1, static_cast<std::size_t>(k - 1));
      o += k - 1;
    }
    *o++ = 'e';
    // The exponent of the first digit, written with a sign and at least two digits.
    int x = n - 1;
    *o++ = x < 0 ? '-' : '+';
    if (x < 0) x = -x;
    if (x >= 100) *o++ = static_cast<char>('0' + x / 100);
    *o++ = static_cast<char>('0' + (x / 10) % 10);
    *o++ = static_cast<char>('0' + x % 10);
  }
  return static_cast<std::size_t>(o - out);
}

}  // namespace engine
