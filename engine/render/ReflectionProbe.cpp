/*
 * Keeps the list of enabled probes, records requests for a new cube map and picks the probe that
 * serves a point. RenderProbe draws nothing: it marks the request as pending and notes the
 * position, and the flag stays up until MarkRendered().
 */
#include "engine/render/ReflectionProbe.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"
#include "engine/serial/FieldVisitor.h"

STRIDEON_COMPONENT(engine::ReflectionProbe, "ReflectionProbe");

namespace engine {
namespace {
std::vector<ReflectionProbe*>& Live() {
  static std::vector<ReflectionProbe*> live;
  return live;
}
}  // namespace

void ReflectionProbe::Visit(FieldVisitor& v) {
  v.Field("Size", Size);
  v.Field("Resolution", Resolution);
  if (v.Reading() && (Resolution < 1 || Resolution > 2048)) v.Refuse("Resolution", "must lie in 1..2048");
}

void ReflectionProbe::OnEnable() { Live().push_back(this); }
void ReflectionProbe::OnDisable() { std::erase(Live(), this); }

void ReflectionProbe::RenderProbe() {
  // Several requests before a render each count, but leave one pending, made from the latest
  // position.
  ++requests_;
  pending_ = true;
  requestedAt_ = GetTransform().Position();
}

CubeRenderTexture& ReflectionProbe::Cubemap() {
  if (!cubemap_) cubemap_ = std::make_shared<CubeRenderTexture>(Resolution);
  else cubemap_->Resize(Resolution);
  return *cubemap_;
}

const std::vector<ReflectionProbe*>& ReflectionProbe::AllProbes() { return Live(); }

ReflectionProbe* ReflectionProbe::ProbeFor(Vec3 p) {
  ReflectionProbe* best = nullptr;
  float bestD = 0.0f;
  for (ReflectionProbe* probe : Live()) {
    const Vec3 c = probe->GetTransform().Position();
    const Vec3 d = glm::abs(p - c);
    // The box follows the world axes whatever the object's rotation, and its faces count as
    // inside: with Size 10, a point 5 away along x is still served.
    if (d.x > probe->Size.x * 0.5f || d.y > probe->Size.y * 0.5f || d.z > probe->Size.z * 0.5f) continue;
    const float dist = glm::dot(p - c, p - c);
    // Squared distances order the same as distances. At a tie the probe enabled first stays.
    if (!best || dist < bestD) {
      best = probe;
      bestD = dist;
    }
  }
  return best;
}

}  // namespace engine
