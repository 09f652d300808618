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

ui::RectTransform& Fill(const std::string& name, engine::Transform* parent, float inset) {
  ui::RectTransform& rt = ui::RectTransform::Create(name, parent);
  rt.SetAnchors({0, 0}, {1, 1}, false);
  rt.SetSizeDelta({-2 * inset, -2 * inset});
  rt.SetAnchoredPosition({0, 0});
  return rt;
}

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
  t->RaycastTarget = false;
  return *t;
}

ui::Button& LabelledButton(ui::RectTransform& rt, const std::string& label, int size, Vec4 color) {
  ui::Image& frame = Picture(rt, "frame", color, ui::ImageType::Sliced);
  auto* button = rt.GetGameObject().AddComponent<ui::Button>();
  button->TargetGraphic = &frame;
  Caption(Fill("Label", &rt, 6), label, size, {1, 1, 1, 1});
  return *button;
}

}  // namespace Varnholt::Strideon::Authoring::UiPieces
