#pragma once
// The game's widget button, beside the canvas's own Button (which keeps the click event and
// the interactable flag): writes the caption and icon into a normal and a highlighted state,
// cross-fades them on pointer enter and leave ("Script" mode, children "Normal" and
// "Highlighted" with canvas groups; a missing one falls back to "Animator" for good), plays
// hover and click sounds, drives a HoverEffect and spawns a Ripple on each click.
// Kept as designed: a second enter without a leave runs two fades, so it fades twice as fast.
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventData.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/widgets/HoverEffect.h"

namespace Varnholt::Strideon::UI {

enum class AnimationSolution { Animator = 0, Script = 1 };
constexpr std::pair<int64_t, int64_t> EnumLimits(AnimationSolution) { return {0, 1}; }
enum class RippleUpdateMode { Normal = 0, UnscaledTime = 1 };
constexpr std::pair<int64_t, int64_t> EnumLimits(RippleUpdateMode) { return {0, 1}; }

class ButtonManager : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("ButtonManager")

  std::string buttonText = "Button";
  std::string buttonIcon;  // sprite reference
  engine::Ref<engine::ui::Text> normalText, highlightedText;
  engine::Ref<engine::ui::Image> normalIcon, highlightedIcon;
  bool enableIcon = false;
  bool useCustomContent = false;
  engine::Ref<engine::ui::ContentSizeFitter> contentSizeFitter;
  bool autoFitContent = true;
  engine::Ref<engine::ui::HorizontalLayoutGroup> normalLayout, highlightedLayout;
  int32_t contentPadding = 15;
  int32_t contentSpacing = 10;
  AnimationSolution animationSolution = AnimationSolution::Animator;
  float fadingMultiplier = 8.0f;
  engine::Ref<engine::AudioSource> soundSource;
  std::string hoverSound, clickSound;  // clip paths
  bool enableButtonSounds = false;
  bool useHoverSound = true;
  bool useClickSound = true;
  bool useRipple = true;
  engine::Ref<engine::GameObject> rippleParent;
  std::string rippleShape;  // sprite reference
  RippleUpdateMode rippleUpdateMode = RippleUpdateMode::UnscaledTime;
  float speed = 1.0f;
  float maxSize = 4.0f;
  engine::Vec4 startColor{1.0f};
  engine::Vec4 transitionColor{1.0f};
  bool renderOnTop = false;
  bool centered = false;
  bool useHoverEffect = false;
  engine::Ref<HoverEffect> hoverEffect;
  float heSpeed = 10.0f;
  float heSize = 2.0f;
  std::string heShape;  // sprite reference
  float heTransitionAlpha = 0.1f;

  // Writes caption, icons, fitting and padding, and rebuilds the layout at once.
  void UpdateUI();
  // Spawns one ripple at a point in screen pixels (or the holder's centre when centered).
  void CreateRipple(engine::Vec2 screenPosition);

  bool IsPointerOver() const { return isPointerOver_; }
  engine::ui::Button* GetButton() const { return button_.Get(); }

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  unsigned HandledEvents() const override {
    return engine::ui::kPointerEnter | engine::ui::kPointerExit | engine::ui::kPointerClick;
  }
  void OnPointerEnter(engine::PointerEventData&) override;
  void OnPointerExit(engine::PointerEventData&) override;
  void OnPointerClick(engine::PointerEventData&) override;

 private:
  void InitializeStates();
  bool Interactable() const;
  engine::Routine FadeToHighlighted();
  engine::Routine FadeToNormal();
  engine::Routine RebuildLayoutDelayed();
  void PlayClip(const std::string& clip);

  engine::Ref<engine::ui::Button> button_;
  bool isPointerOver_ = false;
  engine::Ref<engine::ui::CanvasGroup> normalGroup_, highlightedGroup_;
  float normalAlpha_ = 0, highlightedAlpha_ = 0;
  bool warnedSpeed_ = false;
};

}  // namespace Varnholt::Strideon::UI
