#pragma once
// What a scene needs at start: the root objects to switch on, the components that
// receive OnAwake and OnStart, and an optional loading indicator.
//
// When a SceneData is created (its awake hook, as its scene loads) it becomes the
// current instance and has the persistent SceneHandler set the scene up. The objects of
// the start-up lists should be inactive in the scene file (the set-up switches them on)
// or come before the SceneData's object, so that their own awake hooks have run.
//
// ActiveRootObjects must not hold empty entries: a scene file with a null entry there
// fails to load, with a message naming the file and the entry.
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "game/core/IOnAwake.h"
#include "game/core/IOnStart.h"

namespace Varnholt::Strideon::SceneManagement {

class SceneData : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("SceneData")

  // Receive OnAwake / OnStart in array order; entries that are empty or do not
  // implement the interface are skipped without a message.
  std::vector<engine::Ref<engine::Component>> OnAwake;
  std::vector<engine::Ref<engine::Component>> OnStart;
  // Root objects the set-up switches on, in array order.
  std::vector<engine::Ref<engine::GameObject>> ActiveRootObjects;
  // Shown during the set-up and hidden one frame after it; may be empty.
  engine::Ref<engine::GameObject> LoadingIndicator;

  // The SceneData of the scene created most recently, or none.
  static SceneData* Instance();

  // Of the current instance (nothing without one):
  static std::vector<IOnAwake*> GetOnAwake();
  static std::vector<IOnStart*> GetOnStart();
  static std::vector<engine::Ref<engine::GameObject>> GetActiveRootObjects();
  // Switches the loading indicator on or off, if there is one.
  static void SetLoading(bool on);
  // Switches every object of ActiveRootObjects on or off, in order (the instance is
  // searched for among the loaded objects when none is current).
  static void SetRootObjects(bool on);
  // Authoring: fills the instance's lists from the loaded, active objects - every
  // IOnAwake and IOnStart component, and every active root object but the SceneData's own.
  static void Check();

  void Awake() override;
  void Visit(engine::FieldVisitor& v) override;

 private:
  static SceneData* GetOrFindInstance();
};

}  // namespace Varnholt::Strideon::SceneManagement
