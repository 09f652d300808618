#include "engine/render/Light.h"

#include <algorithm>

#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"

STRIDEON_COMPONENT(engine::Light, "Light");

namespace engine {
namespace {
std::vector<Light*>& Live() {
  static std::vector<Light*> live;
  return live;
}
}  // namespace

void Light::Visit(FieldVisitor& v) {
  v.Field("Type", Type);
  v.Field("Color", Color);
  v.Field("Intensity", Intensity);
  v.Field("Shadows", Shadows);
  v.Field("ShadowStrength", ShadowStrength);
}

void Light::OnEnable() { Live().push_back(this); }
void Light::OnDisable() { std::erase(Live(), this); }

const std::vector<Light*>& Light::AllLights() { return Live(); }

Light* Light::Sun() {
  Light* best = nullptr;
  for (Light* l : Live())
    if (l->Type == LightType::Directional && (!best || l->Intensity > best->Intensity)) best = l;
  return best;
}

std::vector<Light*> Light::Fills() {
  const Light* sun = Sun();
  std::vector<Light*> out;
  for (Light* l : Live())
    if (l != sun && l->Type == LightType::Directional) out.push_back(l);
  std::stable_sort(out.begin(), out.end(), [](const Light* a, const Light* b) { return a->Intensity > b->Intensity; });
  if (out.size() > static_cast<size_t>(kMostFills)) out.resize(kMostFills);
  return out;
}

}  // namespace engine
