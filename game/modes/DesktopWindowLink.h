#pragma once
// A desktop window as the layout and the desktop see it, for a window object without a
// window manager of its own: shown or hidden at once (a canvas group's alpha and
// raycasts), maximised to its area and restored, kept inside its area, brought to the
// front when opened. Its close and minimise buttons call Close and Minimize, which raise
// Hiding first (the video player pauses then). A taskbar entry, if named, follows the
// window's launched state.
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/modes/DesktopParts.h"

namespace engine::ui {
class CanvasGroup;
}

namespace Varnholt::Strideon::Gameplay::Managers {

class DesktopWindowLink : public engine::Component, public IDesktopWindow {
 public:
  STRIDEON_COMPONENT_TYPE("DesktopWindowLink")

  // The window area (the window's parent rectangle when none).
  engine::Ref<engine::ui::RectTransform> Area;
  engine::Ref<engine::GameObject> TaskbarEntry;
  bool open = true;
  bool maximized = false;
  engine::Vec2 previousPosition{0.0f, 0.0f};
  engine::Vec2 previousSize{0.0f, 0.0f};

  engine::ui::RectTransform* Rect() override;
  bool IsOpen() const override { return open && GetGameObject().ActiveSelf(); }
  bool IsMaximized() const override { return maximized; }
  bool IsLaunched() const override { return GetGameObject().ActiveSelf(); }
  engine::Vec2 PreviousPosition() const override { return previousPosition; }
  engine::Vec2 PreviousSize() const override { return previousSize; }
  void SetPrevious(engine::Vec2 position, engine::Vec2 size) override {
    previousPosition = position;
    previousSize = size;
  }
  void Open() override;
  void SetOpenImmediate(bool open) override;
  void SetActive(bool active) override;
  void SetFullScreenImmediate(bool maximized) override;
  void ClampToArea() override;
  engine::Event<>* Hiding() override { return &hiding_; }

  // The window's buttons.
  void Close();
  void Minimize();
  void ToggleFullscreen();

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  engine::ui::RectTransform* AreaRect();
  void ApplyShown();
  bool LaidOut() const;
  engine::Event<> hiding_;
  // A clamp asked for before the area had its size (the desktop was just switched on).
  bool clampPending_ = false;
  bool fillPending_ = false;
  int64_t enabledFrame_ = 0;
};

}  // namespace Varnholt::Strideon::Gameplay::Managers
