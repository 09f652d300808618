/*
 * Builds the UI parts that the authoring code assembles into pages. Place and Fill create a child
 * rectangle, while Picture, Caption, LabelledButton and MakeSlider add components to a rectangle
 * the caller already has. They return references into the scene's objects, so callers can adjust a
 * piece or wire it up further. Call and CallBool then record what a button's click runs.
 */
#include "game/input/authoring/UiPieces.h"

namespace Varnholt::Strideon::Authoring::UiPieces {

using engine::Vec2;
using engine::Vec4;
namespace ui = engine::ui;

std::string Sprite(const char* name) { return std::string("ui/ui.atlas.json#") + name; }

ui::RectTransform& Place(const std::string& name, engine::Transform* parent, Vec2 anchor, Vec2 pivot, Vec2 position,
                         Vec2 size) {
  ui::RectTransform& rt = ui::RectTransform::Create(name, parent);
  rt.SetAnchors(anchor, anchor, false);
  rt.SetPivot(pivot);
  rt.SetAnchoredPosition(position);
  rt.SetSizeDelta(size);
  return rt;
}

// Stretches with the parent, less the inset on both sides: an inset of 4 in a 260 x 60 parent
// leaves 252 x 52.
ui::RectTransform& Fill(const std::string& name, engine::Transform* parent, float inset) {
  ui::RectTransform& rt = ui::RectTransform::Create(name, parent);
  rt.SetAnchors({0, 0}, {1, 1}, false);
  rt.SetSizeDelta({-2 * inset, -2 * inset});
  rt.SetAnchoredPosition({0, 0});
  return rt;
}

// A null sprite is skipped, leaving just the colour and type set.
ui::Image& Picture(ui::RectTransform& rt, const char* sprite, Vec4 color, ui::ImageType type) {
  auto* img = rt.GetGameObject().AddComponent<ui::Image>();
  if (sprite) img->SetSprite(Sprite(sprite));
  img->SetColor(color);
  img->SetType(type);
  return *img;
}

ui::Text& Caption(ui::RectTransform& rt, const std::string& text, int size, Vec4 color, ui::TextAnchor align) {
  auto* t = rt.GetGameObject().AddComponent<ui::Text>();
  t->SetText(text);
  t->SetFontSize(size);
  t->SetColor(color);
  t->SetAlignment(align);
  // Text lets the pointer through to the graphic beneath, such as a button's frame.
  t->RaycastTarget = false;
  return *t;
}

ui::Button& LabelledButton(ui::RectTransform& rt, const std::string& label, int size, Vec4 color) {
  ui::Image& frame = Picture(rt, "frame", color, ui::ImageType::Sliced);
  auto* button = rt.GetGameObject().AddComponent<ui::Button>();
  button->TargetGraphic = &frame;
  // MakeSlot finds this child by the name "Label", so the two must change together.
  Caption(Fill("Label", &rt, 6), label, size, {1, 1, 1, 1});
  return *button;
}

// Appends an entry naming the method by string; calling it twice leaves two entries.
void Call(engine::ui::Button& button, engine::Component* target, const char* method) {
  button.OnClick.Persistent.push_back({engine::Ref<engine::Component>(target), method, 0, false, 0, 0, ""});
}

void CallBool(engine::ui::Button& button, engine::Component* target, const char* method, bool value) {
  button.OnClick.Persistent.push_back({engine::Ref<engine::Component>(target), method, 2, value, 0, 0, ""});
}

engine::ui::Slider& MakeSlider(engine::ui::RectTransform& rt, float min, float max, engine::Vec4 fill) {
  namespace ui = engine::ui;
  Picture(rt, "frame", {0.2f, 0.22f, 0.28f, 1}, ui::ImageType::Sliced);
  ui::RectTransform& fillArea = Fill("FillArea", &rt, 4);
  ui::RectTransform& fillRect = Fill("Fill", &fillArea, 0);
  Picture(fillRect, "white", fill).RaycastTarget = false;
  ui::RectTransform& handleArea = Fill("HandleArea", &rt, 0);
  // Narrower by the handle's width of 16, so a 200-unit slider leaves 184 units for the handle's
  // centre.
  handleArea.SetSizeDelta({-16, 0});
  ui::RectTransform& handle = ui::RectTransform::Create("Handle", &handleArea);
  handle.SetSizeDelta({16, 4});
  ui::Image& knob = Picture(handle, "circle", {1, 1, 1, 1});
  auto* slider = rt.GetGameObject().AddComponent<ui::Slider>();
  slider->FillRect = &fillRect;
  slider->HandleRect = &handle;
  slider->TargetGraphic = &knob;
  slider->SetRange(min, max);
  // The range comes first, so the starting value is already its lower end.
  slider->SetValueWithoutNotify(min);
  return *slider;
}

}  // namespace Varnholt::Strideon::Authoring::UiPieces
