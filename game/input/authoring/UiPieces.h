#pragma once
// Small builders for authored canvases: rectangles placed from a corner or stretched,
// images from the canvas atlas, labels, buttons with a label. Objects are made under
// their parent; a tree built under an inactive root runs no hooks until it is loaded.
#include <string>

#include "engine/math/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Varnholt::Strideon::Authoring::UiPieces {

// A sprite of the canvas atlas ("circle", "frame", "arrow", "ring", "white", "check").
std::string Sprite(const char* name);

// A rectangle of size (w, h) whose pivot sits at (x, y) from the parent's `anchor` point
// (fractions of the parent: (0, 0) its lower-left corner), with the given pivot.
engine::ui::RectTransform& Place(const std::string& name, engine::Transform* parent, engine::Vec2 anchor,
                                 engine::Vec2 pivot, engine::Vec2 position, engine::Vec2 size);
// Over the whole parent, `inset` units inside its edges.
engine::ui::RectTransform& Fill(const std::string& name, engine::Transform* parent, float inset = 0);

engine::ui::Image& Picture(engine::ui::RectTransform& rt, const char* sprite, engine::Vec4 color,
                           engine::ui::ImageType type = engine::ui::ImageType::Simple);
engine::ui::Text& Caption(engine::ui::RectTransform& rt, const std::string& text, int size, engine::Vec4 color,
                          engine::ui::TextAnchor align = engine::ui::TextAnchor::MiddleCenter);
// A framed button with its label filling it; returns the button.
engine::ui::Button& LabelledButton(engine::ui::RectTransform& rt, const std::string& label, int size,
                                   engine::Vec4 color);

// A click on `button` calls `method` of `target`: with no argument, or with `value`.
void Call(engine::ui::Button& button, engine::Component* target, const char* method);
void CallBool(engine::ui::Button& button, engine::Component* target, const char* method, bool value);
// A horizontal slider over `rt` from `min` to `max`, at `min`: a dark frame, a fill of
// `fill` and a round white knob.
engine::ui::Slider& MakeSlider(engine::ui::RectTransform& rt, float min, float max, engine::Vec4 fill);

}  // namespace Varnholt::Strideon::Authoring::UiPieces
