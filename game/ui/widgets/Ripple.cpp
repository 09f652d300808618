/*
 * Start shrinks the object to nothing and looks up its image once; Update then eases scale and
 * colour together until the object destroys itself, with or without an image.
 */
#include "game/ui/widgets/Ripple.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

STRIDEON_COMPONENT(Varnholt::Strideon::UI::Ripple, "Ripple");

namespace Varnholt::Strideon::UI {

void Ripple::Visit(engine::FieldVisitor& v) {
  v.Field("unscaledTime", unscaledTime);
  v.Field("speed", speed);
  v.Field("maxSize", maxSize);
  v.Field("startColor", startColor);
  v.Field("transitionColor", transitionColor);
}

void Ripple::Start() {
  GetTransform().SetLocalScale(engine::Vec3(0.0f));
  image_ = GetComponent<engine::ui::Image>();
  if (image_) image_->SetColor(startColor);
}

void Ripple::Update() {
  float dt = unscaledTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
  // Capped at 1 so that a long frame lands on the target instead of passing it; 0.02 s at speed 5
  // gives a share of 0.1.
  float t = std::clamp(dt * speed, 0.0f, 1.0f);
  engine::Transform& tr = GetTransform();
  engine::Vec3 scale = tr.LocalScale();
  tr.SetLocalScale(scale + (engine::Vec3(maxSize) - scale) * t);
  if (image_) {
    engine::Vec4 c = image_->Color();
    image_->SetColor(c + (transitionColor - c) * t);
  }
  if (tr.LocalScale().x >= 0.998f * maxSize) {
    engine::Transform* parent = tr.Parent();
    // This ripple still counts as a child here, so a count of 1 means that no other is left.
    if (parent && parent->ChildCount() == 1) parent->GetGameObject().SetActive(false);
    engine::Destroy(&GetGameObject());
  }
}

}  // namespace Varnholt::Strideon::UI
