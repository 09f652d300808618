#pragma once
// The scene's UI input: after each input update, pointers from the mouse (the
// virtual mouse writes into it too) and from every touch slot are raycast into
// the canvases and turned into enter and exit along the hierarchy, down, up and
// click (up and drag go to what took the press; a click only when released over
// it), drags past a threshold and scrolls; a drag taken by an enclosing handler
// (a scroll view) releases the press unclicked. Navigation (arrows, d-pad,
// stick), submit (Enter, south) and cancel (Escape, east) go to the selected
// object. One event system is current: the last enabled.
// Serialized fields: "DragThreshold" (pixels), "SendNavigationEvents",
// "FirstSelected", "NavigationMap" (an input action file with Navigate, Submit, Cancel).
#include <map>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/ui/EventData.h"
#include "engine/ui/GraphicRaycaster.h"

namespace engine {
class InputActionAsset;
class InputAction;
}  // namespace engine

namespace engine::ui {

class Selectable;

class EventSystem : public Component {
 public:
  STRIDEON_COMPONENT_TYPE("EventSystem")
  static constexpr const char* kDefaultNavigationMap = "input/UINavigation.json";
  EventSystem();
  ~EventSystem() override;
  void Visit(FieldVisitor& v) override;

  int DragThreshold = 10;
  bool SendNavigationEvents = true;
  Ref<GameObject> FirstSelected;
  std::string NavigationMap = kDefaultNavigationMap;
  // Set at run time by the screen that has the navigation (not stored): while it is active,
  // a first move with nothing selected and no active FirstSelected selects its control a
  // reader meets first (on screen, nearest the top left corner).
  Ref<GameObject> NavigationArea;

  static EventSystem* Current();
  GameObject* CurrentSelectedGameObject() const { return selected_.Get(); }
  void SetSelectedGameObject(GameObject* go);
  // Whether a pointer is over a raycast target now.
  bool IsPointerOverGameObject(int pointerId = -1) const;
  const PointerEventData* Pointer(int pointerId) const;

  // One pass over the pointers and navigation (done after every input update).
  void Process();
  // What is under a screen point, topmost first.
  static std::vector<RaycastResult> RaycastAll(Vec2 screen);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Tracked {
    PointerEventData data;
    bool seen = false;
  };
  void ProcessPointer(PointerEventData& data, bool pressed, bool released, Vec2 position);
  void HandleEnterExit(PointerEventData& data, GameObject* newEnter);
  void ProcessNavigation();
  // The interactable control under `area` on an overlay canvas that lies on screen nearest
  // the screen's top left corner.
  static Selectable* FirstOnScreen(const Transform& area);
  void LoadNavigation();

  GraphicRaycaster raycaster_;
  bool walked_ = false;  // the raycaster has walked the canvases in this Process
  std::map<int, Tracked> pointers_;
  bool mouseWasDown_ = false;
  Ref<GameObject> selected_;
  std::unique_ptr<InputActionAsset> navigation_;
  InputAction* navigate_ = nullptr;
  InputAction* submit_ = nullptr;
  InputAction* cancel_ = nullptr;
  MoveDirection lastMove_ = MoveDirection::None;
  double nextMoveTime_ = 0;
  int moveCount_ = 0;
};

}  // namespace engine::ui
