/*
 * Evaluates colour and alpha as two separate key lists that share one sampling routine. SetKeys
 * does the sorting that Sample relies on, and the constructors and a reading Visit all end in it.
 * Key times are checked against 0..1 only when Visit reads them.
 */
#include "engine/render/Gradient.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/serial/FieldVisitor.h"

namespace engine {

void GradientColorKey::Visit(FieldVisitor& v) {
  v.Field("Color", Color);
  v.Field("Time", Time);
}

void GradientAlphaKey::Visit(FieldVisitor& v) {
  v.Field("Alpha", Alpha);
  v.Field("Time", Time);
}

Gradient::Gradient() : Gradient({{Vec3(1), 0}, {Vec3(1), 1}}, {{1, 0}, {1, 1}}) {}

Gradient::Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
  SetKeys(std::move(colors), std::move(alphas));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
  auto byTime = [](const auto& a, const auto& b) { return a.Time < b.Time; };
  // The sort is stable, so two inner keys at one time form a hard step in their given order:
  // Sample returns the first at exactly that time and blends from the second just after it.
  std::stable_sort(colors.begin(), colors.end(), byTime);
  std::stable_sort(alphas.begin(), alphas.end(), byTime);
  colorKeys_ = std::move(colors);
  alphaKeys_ = std::move(alphas);
}

namespace {

// Linear between the keys around t, the end key's value beyond the ends.
template <class Key, class Value>
Value Sample(const std::vector<Key>& keys, float t, Value none, Value (*value)(const Key&)) {
  if (keys.empty()) return none;
  // Negated so that NaN, which fails the comparison, also takes the first key and stays out of the
  // search.
  if (!(t > keys.front().Time)) return value(keys.front());
  if (t >= keys.back().Time) return value(keys.back());
  // t is below the last key's time here, so the search ends inside the list. Keys of value 1 at
  // time 0 and value 0 at 0.5 give f = 0.25 and a result of 0.75 for t = 0.125.
  size_t i = 1;
  while (keys[i].Time < t) ++i;  // keys[i - 1].Time < t <= keys[i].Time
  const Key& a = keys[i - 1];
  const Key& b = keys[i];
  const float span = b.Time - a.Time;
  const float f = span > 0 ? (t - a.Time) / span : 1.0f;
  return value(a) + (value(b) - value(a)) * f;
}

Vec3 ColorOf(const GradientColorKey& k) { return k.Color; }
float AlphaOf(const GradientAlphaKey& k) { return k.Alpha; }

}  // namespace

Vec4 Gradient::Evaluate(float t) const {
  return Vec4(Sample(colorKeys_, t, Vec3(1), ColorOf), Sample(alphaKeys_, t, 1.0f, AlphaOf));
}

// Compares the keys exactly, not the resulting curve: an extra key on a straight stretch makes two
// gradients unequal.
bool Gradient::operator==(const Gradient& o) const {
  auto sameColors = std::equal(colorKeys_.begin(), colorKeys_.end(), o.colorKeys_.begin(), o.colorKeys_.end(),
                               [](const auto& a, const auto& b) { return a.Color == b.Color && a.Time == b.Time; });
  auto sameAlphas = std::equal(alphaKeys_.begin(), alphaKeys_.end(), o.alphaKeys_.begin(), o.alphaKeys_.end(),
                               [](const auto& a, const auto& b) { return a.Alpha == b.Alpha && a.Time == b.Time; });
  return sameColors && sameAlphas;
}

void Gradient::Visit(FieldVisitor& v) {
  v.Field("ColorKeys", colorKeys_);
  v.Field("AlphaKeys", alphaKeys_);
  if (!v.Reading()) return;
  if (colorKeys_.empty()) v.Refuse("ColorKeys", "a gradient needs at least one colour key");
  for (const auto& k : colorKeys_)
    if (!(k.Time >= 0 && k.Time <= 1))
      v.Refuse("ColorKeys", "key time " + std::to_string(k.Time) + " is outside 0..1");
  for (const auto& k : alphaKeys_)
    if (!(k.Time >= 0 && k.Time <= 1))
      v.Refuse("AlphaKeys", "key time " + std::to_string(k.Time) + " is outside 0..1");
  // The data may list keys in any order, so they are sorted again.
  SetKeys(std::move(colorKeys_), std::move(alphaKeys_));
}

}  // namespace engine
