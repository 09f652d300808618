/*
 * Keeps a list of enabled lights and picks from it the ones to draw with. Lights join and leave
 * through their enable and disable hooks, and Sun() and Fills() scan the list afresh on each call,
 * so changes of intensity or type need no notice.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"

STRIDEON_COMPONENT(engine::Light, "Light");

namespace engine {
namespace {
std::vector<Light*>& Live() {
  // The list holds plain pointers and owns nothing, so a light must be disabled before it is
  // destroyed.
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
  // The strict comparison lets the light enabled first win a tie.
  for (Light* l : Live())
    if (l->Type == LightType::Directional && (!best || l->Intensity > best->Intensity)) best = l;
  return best;
}

Light::FillList Light::Fills() {
  const Light* sun = Sun();
  FillList out;
  for (Light* l : Live()) {
    if (l == sun || l->Type != LightType::Directional) continue;
    // After every kept light at least as bright: equals keep their order.
    int at = 0;
    while (at < out.count && out.lights[at]->Intensity >= l->Intensity) ++at;
    if (at == kMostFills) continue;
    // Shifts dimmer lights down, dropping the last when full. With two places, fills of 1, 2 and
    // 1.5 in turn give [1], [2, 1], then [2, 1.5].
    for (int k = std::min(out.count, kMostFills - 1); k > at; --k) out.lights[k] = out.lights[k - 1];
    out.lights[at] = l;
    out.count = std::min(out.count + 1, kMostFills);
  }
  return out;
}

}  // namespace engine
