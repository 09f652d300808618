#include "game/ui/widgets/HoverEffect.h"

#include <algorithm>

#include "engine/input/Pointer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

STRIDEON_COMPONENT(Varnholt::Strideon::UI::HoverEffect, "HoverEffect");

namespace Varnholt::Strideon::UI {

void HoverEffect::Visit(engine::FieldVisitor& v) {
  v.Field("targetImage", targetImage);
  v.Field("speed", speed);
  v.Field("transitionAlpha", transitionAlpha);
  v.Field("fadeIn", fadeIn);
  v.Field("fadeOut", fadeOut);
}

void HoverEffect::Start() {
  if (!targetImage) return;
  engine::Vec4 c = targetImage->Color();
  fadeInColor_ = engine::ui::Color32::From({c.r, c.g, c.b, transitionAlpha});
  fadeOutColor_ = engine::ui::Color32::From({c.r, c.g, c.b, 0.0f});
}

bool HoverEffect::Step(engine::ui::Color32 goal) {
  float t = std::clamp(engine::Time::UnscaledDeltaTime() * speed, 0.0f, 1.0f);
  engine::Vec4 c = targetImage->Color();
  engine::Vec4 g = goal.ToVec4();
  engine::Vec4 next = c + (g - c) * t;
  targetImage->SetColor(next);
  engine::Vec4 d = next - g;
  return glm::dot(d, d) < 9.99999944e-11f;
}

void HoverEffect::Update() {
  if (!targetImage) return;
  engine::PointerReading p = engine::ReadCurrentPointer();
  if (p.valid) targetImage->GetTransform().SetPosition({p.position.x, p.position.y, 0.0f});
  if (fadeIn && Step(fadeInColor_)) fadeIn = false;
  if (fadeOut && Step(fadeOutColor_)) {
    fadeOut = false;
    GetGameObject().SetActive(false);
  }
}

}  // namespace Varnholt::Strideon::UI
