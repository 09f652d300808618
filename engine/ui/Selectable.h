#pragma once
// Base of the controls: interactable (and inside interactable groups), with a
// state (normal, highlighted under the pointer, pressed, selected, disabled)
// shown on its target graphic by a colour tint that fades, or by a sprite swap;
// navigation to the nearest selectable in a direction, or to set neighbours.
// Serialized fields: "Interactable", "Transition" (0 none, 1 colour tint, 2 sprite
// swap), "TargetGraphic", "Colors" {"Normal", "Highlighted", "Pressed", "Selected",
// "Disabled", "FadeDuration"}, "Sprites" {"Highlighted", "Pressed", "Selected",
// "Disabled"} (sprite references), "Navigation" (0 none, 1 automatic, 2 explicit),
// "SelectOnUp", "SelectOnDown", "SelectOnLeft", "SelectOnRight".
#include <cstdint>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

struct Sprite;

struct ColorBlock {
  Vec4 normal{1, 1, 1, 1};
  Vec4 highlighted{0.96f, 0.96f, 0.96f, 1};
  Vec4 pressed{0.78f, 0.78f, 0.78f, 1};
  Vec4 selected{0.96f, 0.96f, 0.96f, 1};
  Vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
  float fadeDuration = 0.1f;
  void Visit(FieldVisitor& v);
};

struct SpriteStates {
  std::string highlighted, pressed, selected, disabled;
  void Visit(FieldVisitor& v);
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable : public Component {
 public:
  enum class TransitionMode { None = 0, ColorTint = 1, SpriteSwap = 2 };
  enum class NavigationMode { None = 0, Automatic = 1, Explicit = 2 };

  void Visit(FieldVisitor& v) override;
  unsigned HandledEvents() const override;

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // Interactable, and no enclosing group says otherwise.
  bool IsInteractable() const;
  TransitionMode Transition = TransitionMode::ColorTint;
  Ref<Graphic> TargetGraphic;
  ColorBlock Colors;
  SpriteStates Sprites;
  NavigationMode Navigation = NavigationMode::Automatic;
  Ref<Selectable> SelectOnUp, SelectOnDown, SelectOnLeft, SelectOnRight;

  SelectionState State() const;
  // The selectable a move in `dir` goes to (none: stay).
  Selectable* FindSelectable(MoveDirection dir);
  void Select();
  static const std::vector<Selectable*>& All();

  void OnPointerEnter(PointerEventData&) override;
  void OnPointerExit(PointerEventData&) override;
  void OnPointerDown(PointerEventData&) override;
  void OnPointerUp(PointerEventData&) override;
  void OnSelect(BaseEventData&) override;
  void OnDeselect(BaseEventData&) override;
  void OnMove(AxisEventData&) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 protected:
  void VisitSelectable(FieldVisitor& v);
  // Shows the current state (at once, or fading).
  void Refresh(bool instant);

 private:
  bool interactable_ = true;
  bool hovered_ = false, pressed_ = false, selected_ = false;
  Vec4 fadeFrom_{1}, fadeTo_{1};
  double fadeStart_ = 0;
  float fadeLength_ = 0;
  bool fading_ = false;
  std::shared_ptr<Sprite> normalSprite_;
  bool haveNormalSprite_ = false;
  bool lastInteractable_ = true;
};

constexpr std::pair<int64_t, int64_t> EnumLimits(Selectable::TransitionMode) { return {0, 2}; }
constexpr std::pair<int64_t, int64_t> EnumLimits(Selectable::NavigationMode) { return {0, 2}; }

}  // namespace engine::ui
