/*
 * Turns selection and pointer events into one highlighted_ flag and starts one animation for each
 * change of it. Highlight and Unhighlight hand the previous animation's handle to AnimateButton,
 * which stops it and takes the current size, colour and scroll as its starting values. Update
 * scrolls the image while the flag is set; once it is cleared, the returning animation takes the
 * scroll over.
 */
#include "game/ui/menu/MenuButtonSelect.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/core/AudioManager.h"
#include "game/core/Clock.h"
#include "game/core/Easing.h"

STRIDEON_COMPONENT(Varnholt::Strideon::UI::MenuButtonSelect, "MenuButtonSelect");

namespace Varnholt::Strideon::UI {

using Systems::Clock;

void MenuButtonSelect::Visit(engine::FieldVisitor& v) {
  v.Field("Active", Active);
  v.Field("Image", Image);
  v.Field("Speed", Speed);
  v.Field("TransitionDuration", TransitionDuration);
  v.Field("Transform", Transform);
  v.Field("StartingHeight", StartingHeight);
  v.Field("SelectedHeight", SelectedHeight);
  v.Field("StartingColor", StartingColor);
  v.Field("SelectedColor", SelectedColor);
}

void MenuButtonSelect::Awake() { button_ = GetGameObject().GetComponent<engine::ui::Button>(); }

void MenuButtonSelect::Highlight() {
  if (!Active || highlighted_) return;
  // An object without a Button leaves button_ null, and the highlight then works without the
  // interactable check.
  if (auto* b = button_.Get(); b && !b->IsInteractable()) return;
  // The old handle goes in as an argument before the assignment replaces it with the new one.
  activeTransition_ = Clock::StartCoroutineWrap(
      AnimateButton(activeTransition_, Transform, Image, SelectedHeight, SelectedColor, TransitionDuration, false));
  highlighted_ = true;
  Systems::AudioManager::PlayAudioEffect("Select", false, true, 0.2f, 0.7f);
}

void MenuButtonSelect::Unhighlight() {
  // Both event sources share the flag, so a button that is selected and hovered loses its
  // highlight as soon as either ends. Active is not consulted, so a highlight can still be undone
  // after Active is cleared.
  if (!highlighted_) return;
  activeTransition_ = Clock::StartCoroutineWrap(
      AnimateButton(activeTransition_, Transform, Image, StartingHeight, StartingColor, TransitionDuration, true));
  highlighted_ = false;
}

void MenuButtonSelect::Update() {
  if (!highlighted_) return;
  if (auto* image = Image.Get()) {
    engine::Vec4 uv = image->UvRect();
    uv.x += engine::Time::DeltaTime() * Speed;
    image->SetUvRect(uv);
  }
}

engine::Routine MenuButtonSelect::AnimateButton(engine::RoutineHandle previous,
                                                engine::Ref<engine::ui::RectTransform> rect,
                                                engine::Ref<engine::ui::RawImage> image, float targetHeight,
                                                engine::Vec4 targetColor, float duration, bool resetScroll) {
  // Without this, two routines would write the same rectangle and image every frame.
  Clock::StopCoroutineWrap(previous);
  float timer = 0;
  const Utils::EaseFunction curve = Utils::Easing::GetEasingFunction(Utils::EaseType::EaseOutCubic);
  if (!rect) co_return;
  const engine::Vec2 fromSize = rect->SizeDelta();
  const engine::Vec4 fromColor = image ? image->Color() : targetColor;
  const engine::Vec4 uv = image ? image->UvRect() : engine::Vec4(0, 0, 1, 1);
  const float fromOffset = uv.x;
  // On a repeating texture a whole offset looks the same as 0, so the final reset makes no visible
  // jump: 2.7 eases to 3, then becomes 0.
  const float toOffset = std::nearbyint(fromOffset);  // halves to the even one
  while (timer < duration) {
    if (!rect) co_return;
    const float t = duration > 0 ? std::clamp(timer / duration, 0.0f, 1.0f) : 0.0f;
    const float e = std::clamp(curve(0, 1, t), 0.0f, 1.0f);
    // Halfway through, the cubic ease-out stands at 0.875, so a height going from 40 to 60 is at
    // 57.5 while the colour is only half changed.
    rect->SetSizeDelta({fromSize.x, fromSize.y + e * (targetHeight - fromSize.y)});
    if (auto* img = image.Get()) {
      img->SetColor(fromColor + (targetColor - fromColor) * t);
      if (resetScroll) {
        engine::Vec4 r = img->UvRect();
        r.x = fromOffset + e * (toOffset - fromOffset);
        img->SetUvRect(r);
      }
    }
    co_await engine::WaitFrame{};
    timer += engine::Time::DeltaTime();
  }
  if (!rect) co_return;
  // The loop ends without drawing t = 1, so the exact end values are set here; a duration of 0
  // comes straight to this point.
  rect->SetSizeDelta({fromSize.x, targetHeight});
  if (auto* img = image.Get()) {
    img->SetColor(targetColor);
    if (resetScroll) {
      engine::Vec4 r = img->UvRect();
      r.x = 0;
      img->SetUvRect(r);
    }
  }
}

}  // namespace Varnholt::Strideon::UI
