#pragma once
// One resize handle of a desktop window, made by the window's dragger from its template:
// shows its resize cursor while the pointer is over it (the default cursor returns when it
// leaves, also mid-drag, or when the handle goes off under it) and turns its drags into resizes of the window. It takes no press:
// a press on it reaches the window, which comes to the front.
// Serialized fields: "border" (kind 0..7), "window" (the dragger), "cursorNS", "cursorEW",
// "cursorNESW", "cursorNWSE" (cursor pictures, asset paths; empty: none), "cursorOffset"
// (the hot spot in pixels from the picture's top-left corner).
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/EventData.h"

namespace engine {
class Texture2D;
}

namespace Varnholt::Strideon::UI {

class UIWindowDragger;

enum class BorderKind { top = 0, bottom, left, right, topLeft, topRight, bottomLeft, bottomRight };
constexpr std::pair<int64_t, int64_t> EnumLimits(BorderKind) { return {0, 7}; }

class WindowBorder : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("WindowBorder")

  BorderKind border = BorderKind::top;
  engine::Ref<UIWindowDragger> window;
  std::string cursorNS, cursorEW, cursorNESW, cursorNWSE;
  engine::Vec2 cursorOffset{0};

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void OnDisable() override;
  unsigned HandledEvents() const override {
    return engine::ui::kPointerEnter | engine::ui::kPointerExit | engine::ui::kBeginDrag | engine::ui::kDrag;
  }
  void OnPointerEnter(engine::PointerEventData&) override;
  void OnPointerExit(engine::PointerEventData&) override;
  void OnBeginDrag(engine::PointerEventData&) override;
  void OnDrag(engine::PointerEventData& e) override;

  // The picture this handle shows (none when its kind's picture is missing).
  const std::shared_ptr<const engine::Texture2D>& Cursor() const { return cursor_; }

 private:
  std::shared_ptr<const engine::Texture2D> cursor_;
  bool showing_ = false;
};

}  // namespace Varnholt::Strideon::UI
