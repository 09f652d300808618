/*
 * Both animations are routines that write opacity and scale through Show, once a frame, from a
 * timer of their own. PopIn and PopOut start them unless a closing pop-out is running; the
 * immediate forms call Show directly and do not look at that flag.
 */
#include "game/ui/windows/UIPopInOut.h"

#include <algorithm>

#include "engine/time/Time.h"
#include "game/core/Easing.h"

STRIDEON_COMPONENT(Varnholt::Strideon::UI::UIPopInOut, "UIPopInOut");

namespace Varnholt::Strideon::UI {

namespace {
// Keeps the division defined; the routines end before they get here with a duration of 0 or less.
float Progress(float timer, float duration) { return duration > 0 ? std::clamp(timer / duration, 0.0f, 1.0f) : 0.0f; }
}  // namespace

void UIPopInOut::Visit(engine::FieldVisitor& v) {
  v.Field("FadeGroup", FadeGroup);
  v.Field("Transform", Transform);
  v.Field("PopInOnEnable", PopInOnEnable);
}

void UIPopInOut::Awake() {
  if (!FadeGroup) FadeGroup = GetGameObject().GetComponent<engine::ui::CanvasGroup>();
  // The cast gives null for a plain transform; Show then leaves the scale alone and sets only the
  // opacity.
  if (!Transform) Transform = dynamic_cast<engine::ui::RectTransform*>(&GetTransform());
}

void UIPopInOut::OnEnable() {
  if (PopInOnEnable) PopIn();
}

void UIPopInOut::OnDisable() {
  // Off, the object's animations end with it, a pop-out that was to clear the flag
  // included: clear it here so the panel can pop again.
  closing_ = false;
}

void UIPopInOut::PopIn() {
  if (closing_) return;
  StartRoutine(PopInAnimation(kPopInDuration));
}

void UIPopInOut::PopOut(bool disable) {
  if (closing_) return;
  // Set before the routine starts, so a further request in the same frame is already turned away.
  if (disable) closing_ = true;
  StartRoutine(PopOutAnimation(kPopOutDuration, disable));
}

void UIPopInOut::PopInImmediate() { Show(1, 1); }
void UIPopInOut::PopOutImmediate() { Show(0, 0); }

void UIPopInOut::Show(float opacity, float scale) {
  if (auto* g = FadeGroup.Get()) g->SetAlpha(opacity);
  if (auto* t = Transform.Get()) t->SetLocalScale(engine::Vec3(scale));
}

engine::Routine UIPopInOut::PopInAnimation(float duration) {
  float timer = 0;
  const Utils::EaseFunction spring = Utils::Easing::GetEasingFunction(Utils::EaseType::Spring);
  for (;;) {
    // Tested before anything is drawn, so a duration of 0 goes straight to the end values, and the
    // last frame shows exactly 1 whatever the curve gives.
    if (timer >= duration) {
      Show(1, 1);
      co_return;
    }
    const float p = Progress(timer, duration);
    Show(p, spring(0, 1, p));
    co_await engine::WaitFrame{};
    timer += engine::Time::DeltaTime();
  }
}

engine::Routine UIPopInOut::PopOutAnimation(float duration, bool disable) {
  float timer = 0;
  const Utils::EaseFunction ease = Utils::Easing::GetEasingFunction(Utils::EaseType::EaseOutCubic);
  for (;;) {
    if (timer >= duration) {
      Show(0, 0);
      if (disable) GetGameObject().SetActive(false);
      closing_ = false;
      co_return;
    }
    const float q = 1 - Progress(timer, duration);
    // q runs from 1 down to 0, so the curve is played backwards: halfway through, the opacity is
    // 0.5 but the scale still 0.875, and most of the shrinking comes at the end.
    Show(q, ease(0, 1, q));
    co_await engine::WaitFrame{};
    timer += engine::Time::DeltaTime();
  }
}

}  // namespace Varnholt::Strideon::UI
