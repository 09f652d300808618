/*
 * Builds a touch button as two stacked pictures, a disc and an icon inside it, and puts the
 * TouchButton component on the disc's object.
 */
#include "game/modes/authoring/IconTouchButton.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/input/TouchButton.h"
#include "game/input/authoring/UiPieces.h"
#include "game/modes/authoring/DesktopSprites.h"

namespace Varnholt::Strideon::Authoring {

Gameplay::Controls::TouchButton& IconTouchButton(engine::ui::RectTransform& parent, const char* name, const char* icon,
                                                 engine::Vec2 position, engine::Vec2 anchor) {
  using namespace UiPieces;
  // Used for the disc's first colour and for NormalColor, so the button looks the same before and
  // after its first press.
  constexpr engine::Vec4 kRest{0.1f, 0.12f, 0.16f, 0.7f};
  engine::ui::RectTransform& rt = Place(name, &parent, anchor, anchor, position, {64, 64});
  engine::ui::Image& back = Picture(rt, "circle", kRest);
  engine::ui::Image& img = Picture(Fill("Icon", &rt, 16), nullptr, {1, 1, 1, 1});
  img.SetSprite(DesktopSprite(icon));
  img.SetPreserveAspect(true);
  // With the icon out of hit testing, touches land on the disc, which is the graphic the button
  // recolours.
  img.RaycastTarget = false;
  auto* b = rt.GetGameObject().AddComponent<Gameplay::Controls::TouchButton>();
  b->Graphic = &back;
  b->NormalColor = kRest;
  b->HighlightedColor = {0.24f, 0.52f, 0.92f, 0.9f};
  return *b;
}

}  // namespace Varnholt::Strideon::Authoring
