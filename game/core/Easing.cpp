/*
 * Moves a value from start to end as v goes from 0 to 1, with one function for each curve and a
 * lookup from enum number to function. Each curve is scaled by d = end - start, so a falling range
 * works like a rising one. The in-out forms join two half-size curves at v = 0.5. Only Linear and
 * Spring clamp v; the others follow their formula outside 0..1.
 */
#include "game/core/Easing.h"

#include <algorithm>
#include <cmath>

namespace Varnholt::Utils {
namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;
// Back curves: the overshoot, and the in-out curve's overshoot times 1.525.
constexpr float kBack = 1.70158f;
// One more than the overshoot, so that the back polynomial comes to exactly 1 at its far end:
// 2.70158 - 1.70158.
constexpr float kBackPlusOne = 2.70158f;
constexpr float kBackInOut = 2.5949094f;
constexpr float kBackInOutPlusOne = 3.5949094f;
// Elastic curves: period and phase shift (period / 4).
constexpr float kPeriod = 0.3f;
constexpr float kShift = 0.075f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Pow2(float x) { return std::exp2(x); }

}  // namespace

float Easing::EaseInQuad(float start, float end, float v) {
  float d = end - start;
  return start + d * v * v;
}
float Easing::EaseOutQuad(float start, float end, float v) {
  float d = end - start;
  // At v = 0.5 this is 0.5 * 1.5, so 0.75 of the way.
  return start - d * v * (v - 2.0f);
}
float Easing::EaseInOutQuad(float start, float end, float v) {
  float d = end - start;
  float w = v * 2.0f;
  if (w < 1.0f) return start + 0.5f * d * w * w;
  // In the second half u runs from 0 to 1, and the bracket from -1 to -2, which gives 0.5 d at the
  // join and d at the end.
  float u = w - 1.0f;
  return start - 0.5f * d * (u * (u - 2.0f) - 1.0f);
}
float Easing::EaseInCubic(float start, float end, float v) {
  float d = end - start;
  return start + d * v * v * v;
}
float Easing::EaseOutCubic(float start, float end, float v) {
  float d = end - start;
  // u runs from -1 to 0, so the cube plus 1 rises from 0 to 1; v = 0.5 gives 0.875.
  float u = v - 1.0f;
  return start + d * (u * u * u + 1.0f);
}
float Easing::EaseInOutCubic(float start, float end, float v) {
  float d = end - start;
  float w = v * 2.0f;
  if (w < 1.0f) return start + 0.5f * d * w * w * w;
  // Shifting by 2 makes u run from -1 to 0; at the join the bracket is 1, which matches the first
  // half's 0.5 d.
  float u = w - 2.0f;
  return start + 0.5f * d * (u * u * u + 2.0f);
}
float Easing::EaseInQuart(float start, float end, float v) {
  float d = end - start;
  return start + d * v * v * v * v;
}
float Easing::EaseOutQuart(float start, float end, float v) {
  float d = end - start;
  float u = v - 1.0f;
  // An even power is positive for negative u, hence the subtraction here where the cubic and
  // quintic forms add.
  return start - d * (u * u * u * u - 1.0f);
}
float Easing::EaseInOutQuart(float start, float end, float v) {
  float d = end - start;
  float w = v * 2.0f;
  if (w < 1.0f) return start + 0.5f * d * w * w * w * w;
  float u = w - 2.0f;
  return start - 0.5f * d * (u * u * u * u - 2.0f);
}
float Easing::EaseInQuint(float start, float end, float v) {
  float d = end - start;
  return start + d * v * v * v * v * v;
}
float Easing::EaseOutQuint(float start, float end, float v) {
  float d = end - start;
  float u = v - 1.0f;
  return start + d * (u * u * u * u * u + 1.0f);
}
float Easing::EaseInOutQuint(float start, float end, float v) {
  float d = end - start;
  float w = v * 2.0f;
  if (w < 1.0f) return start + 0.5f * d * w * w * w * w * w;
  float u = w - 2.0f;
  return start + 0.5f * d * (u * u * u * u * u + 2.0f);
}
float Easing::EaseInSine(float start, float end, float v) {
  float d = end - start;
  // The cosine falls from 1 to 0, so the amount taken off the end value shrinks to nothing.
  return start + d - d * std::cos(v * kHalfPi);
}
float Easing::EaseOutSine(float start, float end, float v) {
  float d = end - start;
  return start + d * std::sin(v * kHalfPi);
}
float Easing::EaseInOutSine(float start, float end, float v) {
  float d = end - start;
  // The cosine goes from 1 to -1, so one expression covers both halves.
  return start - 0.5f * d * (std::cos(kPi * v) - 1.0f);
}
float Easing::EaseInExpo(float start, float end, float v) {
  float d = end - start;
  // At v = 0 the power is 2^-10, so the curve begins d / 1024 away from start and meets end
  // exactly.
  return start + d * Pow2(10.0f * (v - 1.0f));
}
float Easing::EaseOutExpo(float start, float end, float v) {
  float d = end - start;
  // The reverse of the ease-in: exact at start, d / 1024 short of end at v = 1.
  return start + d * (1.0f - Pow2(-10.0f * v));
}
float Easing::EaseInOutExpo(float start, float end, float v) {
  float d = end - start;
  float w = v * 2.0f;
  float u = w - 1.0f;
  // u is negative here and positive in the other half; at u = 0 both expressions give 0.5 d.
  if (w < 1.0f) return start + 0.5f * d * Pow2(10.0f * u);
  return start + 0.5f * d * (2.0f - Pow2(-10.0f * u));
}
float Easing::EaseInCirc(float start, float end, float v) {
  float d = end - start;
  // A quarter circle: v = 0.6 gives 1 - 0.8 = 0.2. Beyond 1 the root's argument is negative and
  // the result is NaN.
  return start - d * (std::sqrt(1.0f - v * v) - 1.0f);
}
float Easing::EaseOutCirc(float start, float end, float v) {
  float d = end - start;
  float u = v - 1.0f;
  return start + d * std::sqrt(1.0f - u * u);
}
float Easing::EaseInOutCirc(float start, float end, float v) {
  float d = end - start;
  float w = v * 2.0f;
  if (w < 1.0f) return start - 0.5f * d * (std::sqrt(1.0f - w * w) - 1.0f);
  float u = w - 2.0f;
  return start + 0.5f * d * (std::sqrt(1.0f - u * u) + 1.0f);
}
float Easing::Linear(float start, float end, float v) {
  float d = end - start;
  return start + d * Clamp01(v);
}
float Easing::Spring(float start, float end, float v) {
  float d = end - start;
  float c = Clamp01(v);
  // The sine swings around c and its power factor dies out to 0 at c = 1, where the whole
  // expression is 1. The clamp matters for the power too: a negative base with exponent 2.2 would
  // give NaN.
  float s = (std::sin(c * kPi * (0.2f + 2.5f * c * c * c)) * std::pow(1.0f - c, 2.2f) + c) * (1.0f + 1.2f * (1.0f - c));
  return start + d * s;
}
float Easing::EaseInBounce(float start, float end, float v) {
  float d = end - start;
  // The ease-out bounce played backwards and taken off the end value.
  return start + d - EaseOutBounce(0.0f, d, 1.0f - v);
}
float Easing::EaseOutBounce(float start, float end, float v) {
  float d = end - start;
  float b;
  // Four parabolas with 7.5625 = 2.75 squared, so neighbouring arcs meet at 1. The later ones
  // bottom out at 0.75, 0.9375 and 0.984375; v = 0.5 lies in the second and gives about 0.766.
  if (v < 1.0f / 2.75f) {
    b = 7.5625f * v * v;
  } else if (v < 2.0f / 2.75f) {
    float u = v - 1.5f / 2.75f;
    b = 7.5625f * u * u + 0.75f;
  } else if (static_cast<double>(v) < 2.5 / 2.75) {
    float u = v - 2.25f / 2.75f;
    b = 7.5625f * u * u + 0.9375f;
  } else {
    float u = v - 2.625f / 2.75f;
    b = 7.5625f * u * u + 0.984375f;
  }
  return start + d * b;
}
float Easing::EaseInOutBounce(float start, float end, float v) {
  float d = end - start;
  // The first half is the reversed bounce at half height, the second the forward bounce starting
  // from the midpoint.
  if (v < 0.5f) return start + 0.5f * (d - EaseOutBounce(0.0f, d, 1.0f - v * 2.0f));
  return start + 0.5f * d + 0.5f * EaseOutBounce(0.0f, d, v * 2.0f - 1.0f);
}
float Easing::EaseInBack(float start, float end, float v) {
  float d = end - start;
  // The bracket is negative until v is about 0.63, so the value first backs away from start: v =
  // 0.5 gives about -0.088 d.
  return start + d * v * v * (kBackPlusOne * v - kBack);
}
float Easing::EaseOutBack(float start, float end, float v) {
  float d = end - start;
  float u = v - 1.0f;
  // The mirrored curve passes end before settling: v = 0.5 gives about 1.088 d.
  return start + d * (u * u * (kBackPlusOne * u + kBack) + 1.0f);
}
float Easing::EaseInOutBack(float start, float end, float v) {
  float d = end - start;
  float w = v * 2.0f;
  if (w < 1.0f) return start + 0.5f * d * (w * w * (kBackInOutPlusOne * w - kBackInOut));
  float u = w - 2.0f;
  return start + 0.5f * d * (u * u * (kBackInOutPlusOne * u + kBackInOut) + 2.0f);
}
float Easing::EaseInElastic(float start, float end, float v) {
  float d = end - start;
  // The ends are returned directly, because the formula would leave about -0.0005 d at v = 0.
  if (v == 0.0f) return start;
  if (v == 1.0f) return start + d;
  float u = v - 1.0f;
  return start - d * Pow2(10.0f * u) * std::sin((u - kShift) * kTwoPi / kPeriod);
}
float Easing::EaseOutElastic(float start, float end, float v) {
  float d = end - start;
  if (v == 0.0f) return start;
  if (v == 1.0f) return start + d;
  return start + d + d * Pow2(-10.0f * v) * std::sin((v - kShift) * kTwoPi / kPeriod);
}
float Easing::EaseInOutElastic(float start, float end, float v) {
  float d = end - start;
  if (v == 0.0f) return start;
  float w = v * 2.0f;
  // The same test as v == 1, made on the doubled value.
  if (w == 2.0f) return start + d;
  float u = w - 1.0f;
  if (w < 1.0f) return start - 0.5f * d * Pow2(10.0f * u) * std::sin((u - kShift) * kTwoPi / kPeriod);
  // At u = 0 the sine is -1, so this half begins at 0.5 d, where the other one ends.
  return start + d + 0.5f * d * Pow2(-10.0f * u) * std::sin((u - kShift) * kTwoPi / kPeriod);
}

EaseFunction Easing::GetEasingFunction(EaseType type) {
  using F = float (*)(float, float, float);
  // The enum's number is the index, so an entry can be moved or inserted only together with its
  // EaseType value.
  static constexpr F curves[] = {
      EaseInQuad,    EaseOutQuad,    EaseInOutQuad,    EaseInCubic,    EaseOutCubic,    EaseInOutCubic,
      EaseInQuart,   EaseOutQuart,   EaseInOutQuart,   EaseInQuint,    EaseOutQuint,    EaseInOutQuint,
      EaseInSine,    EaseOutSine,    EaseInOutSine,    EaseInExpo,     EaseOutExpo,     EaseInOutExpo,
      EaseInCirc,    EaseOutCirc,    EaseInOutCirc,    Linear,         Spring,          EaseInBounce,
      EaseOutBounce, EaseInOutBounce, EaseInBack,      EaseOutBack,    EaseInOutBack,   EaseInElastic,
      EaseOutElastic, EaseInOutElastic,
  };
  // This checks the count, not the order.
  static_assert(sizeof(curves) / sizeof(curves[0]) == 32);
  auto i = static_cast<int32_t>(type);
  // A number outside the table yields a default EaseFunction instead of a read past the array.
  if (i < 0 || i >= 32) return {};
  return EaseFunction(curves[i]);
}

}  // namespace Varnholt::Utils
