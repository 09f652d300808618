#pragma once
// A panel of the simulated desktop that behaves like an application window with a
// taskbar entry: it opens (launches a closed window or shows a minimised one), minimises,
// closes, maximises and restores itself with pop and move animations, comes to the front
// when pressed, and has immediate setters with which a saved layout is put back.
// Looks: closed (object off, entry off, `open` false), minimised (object on at scale and
// opacity 0, entry shown, `open` false), open (full size, `open` true). Animations never
// cancel one another. A window is no longer open once a close has switched it off.
// Serialized fields: "Transform", "WindowArea" (none: the parent), "WindowPopIn",
// "TaskbarPopIn", "MaximizeSprite", "MinimizeSprite" (sprite references), "MaximizeImage",
// "Dragger", and the state "open", "maximized", "previousPosition", "previousSize".
// Scene buttons call "Open", "Close", "Minimize", "SetOpen" (bool), "ToggleFullscreen"
// and "MoveToFront".
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/windows/UIPopInOut.h"
#include "game/ui/windows/UIWindowDragger.h"

namespace Varnholt::Strideon::UI {

class UIWindowManager : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("UIWindowManager")
  static constexpr float kFullscreenDuration = 0.5f;

  engine::Ref<engine::ui::RectTransform> Transform;
  engine::Ref<engine::ui::RectTransform> WindowArea;
  engine::Ref<UIPopInOut> WindowPopIn;
  engine::Ref<UIPopInOut> TaskbarPopIn;
  std::string MaximizeSprite;
  std::string MinimizeSprite;
  engine::Ref<engine::ui::Image> MaximizeImage;
  engine::Ref<UIWindowDragger> Dragger;

  bool open = false;
  bool maximized = false;
  engine::Vec2 previousPosition{0};
  engine::Vec2 previousSize{0};
  // Raised just before a minimise or a close of a window that is open (what it shows can
  // stop first).
  engine::Event<> OnHiding;

  void Visit(engine::FieldVisitor& v) override;
  void OnDisable() override;
  unsigned HandledEvents() const override { return engine::ui::kPointerDown; }
  void OnPointerDown(engine::PointerEventData&) override { MoveToFront(); }

  void Open();
  void Minimize();
  void Close();
  void SetOpen(bool value);
  void ToggleFullscreen();
  void UpdateFullscreenIcon();
  void MoveToFront();
  void SetOpenImmediate(bool value);
  void SetActive(bool active);
  void SetFullScreenImmediate(bool value);
  // The size of the area the window is dragged in and maximised to.
  engine::Vec2 AreaSize() const;

 private:
  engine::ui::RectTransform* Area() const;
  // Changes the anchors to one point without moving the window on the canvas.
  void Reanchor(engine::Vec2 anchor);
  void SetRect(engine::Vec2 position, engine::Vec2 size);
  engine::Routine AnimateTransform(engine::Vec2 toPosition, engine::Vec2 toSize, float duration,
                                   std::function<void()> onFinished);
};

}  // namespace Varnholt::Strideon::UI
