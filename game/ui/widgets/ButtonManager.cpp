#include "game/ui/widgets/ButtonManager.h"

#include <algorithm>

#include "engine/audio/ClipLibrary.h"
#include "engine/core/Log.h"
#include "engine/input/Pointer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/widgets/Ripple.h"

STRIDEON_COMPONENT(Varnholt::Strideon::UI::ButtonManager, "ButtonManager");

namespace Varnholt::Strideon::UI {

namespace {
constexpr const char* kFadeToHighlighted = "FadeToHighlighted";
constexpr const char* kFadeToNormal = "FadeToNormal";

engine::ui::CanvasGroup* ChildGroup(engine::Transform& t, const char* name) {
  for (engine::Transform* c : t.Children())
    if (c->GetGameObject().Name() == name) return c->GetComponent<engine::ui::CanvasGroup>();
  return nullptr;
}

void RebuildNow(engine::Transform& t) {
  if (auto* rt = dynamic_cast<engine::ui::RectTransform*>(&t))
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
}
}  // namespace

void ButtonManager::Visit(engine::FieldVisitor& v) {
  v.Field("buttonText", buttonText);
  v.Field("buttonIcon", buttonIcon);
  v.Field("normalText", normalText);
  v.Field("highlightedText", highlightedText);
  v.Field("normalIcon", normalIcon);
  v.Field("highlightedIcon", highlightedIcon);
  v.Field("enableIcon", enableIcon);
  v.Field("useCustomContent", useCustomContent);
  v.Field("contentSizeFitter", contentSizeFitter);
  v.Field("autoFitContent", autoFitContent);
  v.Field("normalLayout", normalLayout);
  v.Field("highlightedLayout", highlightedLayout);
  v.Field("contentPadding", contentPadding);
  v.Field("contentSpacing", contentSpacing);
  v.Field("animationSolution", animationSolution);
  v.Field("fadingMultiplier", fadingMultiplier);
  v.Field("soundSource", soundSource);
  v.Field("hoverSound", hoverSound);
  v.Field("clickSound", clickSound);
  v.Field("enableButtonSounds", enableButtonSounds);
  v.Field("useHoverSound", useHoverSound);
  v.Field("useClickSound", useClickSound);
  v.Field("useRipple", useRipple);
  v.Field("rippleParent", rippleParent);
  v.Field("rippleShape", rippleShape);
  v.Field("rippleUpdateMode", rippleUpdateMode);
  v.Field("speed", speed);
  v.Field("maxSize", maxSize);
  v.Field("startColor", startColor);
  v.Field("transitionColor", transitionColor);
  v.Field("renderOnTop", renderOnTop);
  v.Field("centered", centered);
  v.Field("useHoverEffect", useHoverEffect);
  v.Field("hoverEffect", hoverEffect);
  v.Field("heSpeed", heSpeed);
  v.Field("heSize", heSize);
  v.Field("heShape", heShape);
  v.Field("heTransitionAlpha", heTransitionAlpha);
}

bool ButtonManager::Interactable() const { return button_ && button_->Interactable(); }

void ButtonManager::InitializeStates() {
  if (!button_) {
    button_ = GetComponent<engine::ui::Button>();
    if (!button_) button_ = GetGameObject().AddComponent<engine::ui::Button>();
  }
  if (animationSolution != AnimationSolution::Script) return;
  if (!normalGroup_) normalGroup_ = ChildGroup(GetTransform(), "Normal");
  if (!highlightedGroup_) highlightedGroup_ = ChildGroup(GetTransform(), "Highlighted");
  if (!normalGroup_ || !highlightedGroup_) {
    animationSolution = AnimationSolution::Animator;
    return;
  }
  normalGroup_->SetAlpha(1.0f);
  highlightedGroup_->SetAlpha(0.0f);
}

void ButtonManager::OnEnable() {
  InitializeStates();
  maxSize = std::clamp(maxSize, 0.5f, 1000.0f);
  if (useRipple && !(speed > 0) && !warnedSpeed_) {
    warnedSpeed_ = true;
    engine::Log::Warning("ButtonManager on '" + Name() + "': ripple speed " + std::to_string(speed) +
                         " is not positive; its ripples never finish");
  }
  if (rippleParent) {
    if (useRipple) {
      rippleParent->SetActive(false);
    } else {
      engine::Destroy(rippleParent.Get());
      rippleParent = nullptr;
    }
  }
  if (useHoverEffect && hoverEffect) hoverEffect->GetGameObject().SetActive(false);
  if (!useCustomContent) UpdateUI();
  StartRoutine(RebuildLayoutDelayed());
}

void ButtonManager::UpdateUI() {
  if (normalText) normalText->SetText(buttonText);
  if (highlightedText) highlightedText->SetText(buttonText);
  if (enableIcon) {
    if (normalIcon) normalIcon->SetSprite(buttonIcon);
    if (highlightedIcon) highlightedIcon->SetSprite(buttonIcon);
  }
  if (contentSizeFitter) contentSizeFitter->SetEnabled(autoFitContent);
  if (normalLayout && highlightedLayout) {
    for (auto* l : {normalLayout.Get(), highlightedLayout.Get()}) {
      l->Pad.left = contentPadding;
      l->Pad.right = contentPadding;
      RebuildNow(l->GetTransform());
    }
  }
  RebuildNow(GetTransform());
}

engine::Routine ButtonManager::RebuildLayoutDelayed() {
  co_await engine::WaitRealSeconds{0.05f};
  if (button_) RebuildNow(button_->GetTransform());
}

void ButtonManager::PlayClip(const std::string& clip) {
  if (!soundSource) {
    engine::Log::Warning("ButtonManager on '" + Name() + "': sounds are on but no sound source is set");
    return;
  }
  if (clip.empty()) return;
  soundSource->PlayOneShot(engine::audio::ClipLibrary::Get(clip));
}

void ButtonManager::OnPointerEnter(engine::PointerEventData&) {
  if (!Interactable()) return;
  isPointerOver_ = true;
  if (enableButtonSounds && useHoverSound) PlayClip(hoverSound);
  if (animationSolution == AnimationSolution::Script) StartRoutine(kFadeToHighlighted, FadeToHighlighted());
  if (useHoverEffect && hoverEffect) {
    hoverEffect->speed = heSpeed;
    if (hoverEffect->targetImage) {
      if (!heShape.empty()) hoverEffect->targetImage->SetSprite(heShape);
      hoverEffect->targetImage->GetTransform().SetLocalScale(engine::Vec3(heSize));
    }
    hoverEffect->transitionAlpha = heTransitionAlpha;
    hoverEffect->GetGameObject().SetActive(true);
    hoverEffect->fadeIn = true;
    hoverEffect->fadeOut = false;
  }
}

void ButtonManager::OnPointerExit(engine::PointerEventData&) {
  isPointerOver_ = false;
  if (animationSolution == AnimationSolution::Script && Interactable()) StartRoutine(kFadeToNormal, FadeToNormal());
  if (useHoverEffect && hoverEffect) {
    hoverEffect->fadeIn = false;
    hoverEffect->fadeOut = true;
  }
}

void ButtonManager::OnPointerClick(engine::PointerEventData&) {
  if (!Interactable()) return;
  if (useRipple && isPointerOver_) {
    engine::PointerReading p = engine::ReadCurrentPointer();
    CreateRipple(p.position);
  }
  if (enableButtonSounds && useClickSound) PlayClip(clickSound);
}

engine::Routine ButtonManager::FadeToHighlighted() {
  StopRoutine(kFadeToNormal);
  if (!normalGroup_ || !highlightedGroup_) co_return;
  normalAlpha_ = normalGroup_->Alpha();
  highlightedAlpha_ = highlightedGroup_->Alpha();
  while (highlightedAlpha_ <= 1.0f) {
    float step = engine::Time::DeltaTime() * fadingMultiplier;
    normalAlpha_ -= step;
    normalGroup_->SetAlpha(normalAlpha_);
    highlightedAlpha_ += step;
    highlightedGroup_->SetAlpha(highlightedAlpha_);
    co_await engine::WaitFrame{};
    if (!normalGroup_ || !highlightedGroup_) co_return;
  }
}

engine::Routine ButtonManager::FadeToNormal() {
  StopRoutine(kFadeToHighlighted);
  if (!normalGroup_ || !highlightedGroup_) co_return;
  normalAlpha_ = normalGroup_->Alpha();
  highlightedAlpha_ = highlightedGroup_->Alpha();
  for (;;) {
    float step = engine::Time::DeltaTime() * fadingMultiplier;
    normalAlpha_ += step;
    normalGroup_->SetAlpha(normalAlpha_);
    highlightedAlpha_ -= step;
    highlightedGroup_->SetAlpha(highlightedAlpha_);
    if (highlightedGroup_->Alpha() <= 0.0f) co_return;
    co_await engine::WaitFrame{};
    if (!normalGroup_ || !highlightedGroup_) co_return;
  }
}

void ButtonManager::CreateRipple(engine::Vec2 screenPosition) {
  if (!rippleParent) return;
  engine::ui::RectTransform& rt = engine::ui::RectTransform::Create("Ripple");
  auto* img = rt.GetGameObject().AddComponent<engine::ui::Image>();
  if (!rippleShape.empty()) img->SetSprite(rippleShape);
  img->RaycastTarget = false;
  rippleParent->SetActive(true);
  rt.SetParent(&rippleParent->GetTransform(), true);
  if (renderOnTop) {
    engine::Transform& holder = rippleParent->GetTransform();
    if (holder.Parent()) holder.SetSiblingIndex(holder.Parent()->ChildCount() - 1);
  }
  if (centered)
    rt.SetLocalPosition(engine::Vec3(0.0f));
  else
    rt.SetPosition({screenPosition.x, screenPosition.y, 0.0f});
  auto* r = rt.GetGameObject().AddComponent<Ripple>();
  r->speed = speed;
  r->maxSize = maxSize;
  r->startColor = startColor;
  r->transitionColor = transitionColor;
  r->unscaledTime = rippleUpdateMode == RippleUpdateMode::UnscaledTime;
}

}  // namespace Varnholt::Strideon::UI
