#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace engine {

// The numbers are those scene files use.
enum class LightType { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };
// The values scene files may hold.
constexpr std::pair<int64_t, int64_t> EnumLimits(LightType) { return {0, 2}; }
constexpr std::pair<int64_t, int64_t> EnumLimits(LightShadows) { return {0, 2}; }

// A light source. The renderer draws with one directional light, the sun:
// the brightest active directional light, shining along its object's forward
// axis. Up to kMostFills further directional lights are drawn as fill lights: diffuse
// light along their forward axis, casting no shadows (the brightest first). Spot and point
// lights are kept as data but not drawn.
class Light : public Component {
 public:
  STRIDEON_COMPONENT_TYPE("Light")

  LightType Type = LightType::Directional;
  Vec4 Color{1.0f, 0.956f, 0.839f, 1.0f};
  float Intensity = 1.0f;
  LightShadows Shadows = LightShadows::Soft;
  float ShadowStrength = 1.0f;

  void Visit(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  // Active and enabled lights, in the order they were enabled.
  static const std::vector<Light*>& AllLights();
  // The light the renderer uses as its sun, or null.
  static Light* Sun();
  static constexpr int kMostFills = 2;
  // The directional lights drawn as fill lights, brightest first (of equals, the one
  // enabled first), held without allocating.
  struct FillList {
    Light* lights[kMostFills] = {};
    int count = 0;
    Light* const* begin() const { return lights; }
    Light* const* end() const { return lights + count; }
  };
  static FillList Fills();
};

}  // namespace engine
