#pragma once
// The text of a 32-bit float in plain records: the fewest significant digits that read
// back to the same float, laid out as the JSON library lays out numbers ("1.0", "0.25",
// "1e-05", "1.5e+20": a point and a zero for whole numbers, exponents with at least two
// digits, fixed notation for decimal exponents from -4 to 15).
#include <cstddef>

namespace engine {

// A finite float's text in `out` (at least kFloatTextCapacity chars); returns its length.
inline constexpr std::size_t kFloatTextCapacity = 32;
std::size_t FloatText(float value, char* out);

}  // namespace engine
