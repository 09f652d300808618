#pragma once
// The shortest decimal of a 32-bit float, found in integer arithmetic.
//
// Of the decimals that read back to the float (those inside its rounding interval,
// whose ends count when the float's significand is even), the ones with the fewest
// significant digits; of those, the nearest to the float's exact value, a tie going to
// the even last digit. The interval's ends and the float are scaled by one power of ten
// chosen so that at most one candidate of each of the two shortest possible lengths
// lies inside; the scaling multiplies by a 64-bit approximation of the power, rounded
// up, keeping 32 fraction bits, enough to tell an exact integer from an inexact one.
//
// ShortestFloatText lays the digits out as FloatText does (FloatText.h), without going
// through the C++ library's text.
#include <cstddef>
#include <cstdint>

namespace engine {

struct ShortestDecimal {
  uint32_t digits = 0;  // no trailing zeros; 0 only for zero
  int exponent = 0;     // the value is digits * 10^exponent
};

// The shortest decimal of the magnitude of a finite float.
ShortestDecimal ShortestDigits(float value);

// A finite float's text in `out` (at least kFloatTextCapacity chars, FloatText.h);
// returns its length.
std::size_t ShortestFloatText(float value, char* out);

}  // namespace engine
