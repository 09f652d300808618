#pragma once
// A desktop window as the layout and the desktop see it: the kit's window manager on the
// same object does the work (open, minimise, close with their pop animations, maximise,
// the immediate setters a stored layout is put back with); its hiding event is the
// window's. A layout put back before the desktop's canvas has laid out its area (the
// desktop was just switched on) is maximised and kept inside the area once it has.
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/modes/DesktopParts.h"

namespace Varnholt::Strideon::UI {
class UIWindowManager;
}

namespace Varnholt::Strideon::Gameplay::Managers {

class DesktopWindowLink : public engine::Component, public IDesktopWindow {
 public:
  STRIDEON_COMPONENT_TYPE("DesktopWindowLink")

  engine::Ref<UI::UIWindowManager> Manager;

  engine::ui::RectTransform* Rect() override;
  bool IsOpen() const override;
  bool IsMaximized() const override;
  bool IsLaunched() const override { return GetGameObject().ActiveSelf(); }
  engine::Vec2 PreviousPosition() const override;
  engine::Vec2 PreviousSize() const override;
  void SetPrevious(engine::Vec2 position, engine::Vec2 size) override;
  void Open() override;
  void SetOpenImmediate(bool open) override;
  void SetActive(bool active) override;
  void SetFullScreenImmediate(bool maximized) override;
  void ClampToArea() override;
  engine::Event<>* Hiding() override;

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  UI::UIWindowManager* Window() const;
  bool LaidOut() const;
  bool clampPending_ = false;
  bool fillPending_ = false;
  int64_t enabledFrame_ = 0;
  engine::Vec2 lastArea_{0};  // the area's size when last laid out
};

}  // namespace Varnholt::Strideon::Gameplay::Managers
