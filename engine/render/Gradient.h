#pragma once
// A colour gradient: colour keys (RGB, time) and alpha keys (alpha, time) at times 0..1,
// evaluated linearly between neighbouring keys and as the end key beyond the ends. Keys are
// kept in time order. A field type of scene files:
//   {"ColorKeys": [{"Color": [1, 0, 0], "Time": 0}, ...], "AlphaKeys": [{"Alpha": 1, "Time": 0}, ...]}
// A key time outside 0..1 or a gradient without colour keys is refused when read.
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class FieldVisitor;

struct GradientColorKey {
  Vec3 Color{1};
  float Time = 0;
  void Visit(FieldVisitor& v);
};

struct GradientAlphaKey {
  float Alpha = 1;
  float Time = 0;
  void Visit(FieldVisitor& v);
};

class Gradient {
 public:
  // White and opaque from 0 to 1.
  Gradient();
  Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);

  const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys_; }
  // Replace the keys (sorted by time, equal times keeping their order). No alpha key
  // means opaque; no colour key means white.
  void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);

  // The colour with alpha at time t (NaN: the first keys).
  Vec4 Evaluate(float t) const;

  bool operator==(const Gradient&) const;
  void Visit(FieldVisitor& v);

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace engine
