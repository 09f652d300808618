#pragma once
// Brings every scene up in the same order, under the game's control.
//
// One handler per process, on a persistent object named "SceneHandler", created by the
// first scene that holds a SceneData; each SceneData asks it for one set-up routine,
// spread over two frames:
//   first part (inside the SceneData's awake hook, as the scene loads):
//     show the loading indicator; pause the clock (RunUpdate off); switch on the
//     objects of ActiveRootObjects (their awake and enable hooks run at once); call
//     OnAwake on every listed IOnAwake, then OnStart on every listed IOnStart, each
//     call inside its own guard; hand StartClock to the main-thread dispatcher;
//   second part (next frame): hand HideLoading to the dispatcher.
// StartClock creates the clock on the first scene (Clock::Init) and switches RunUpdate
// on; HideLoading hides the loading indicator of the current SceneData. A scene that
// runs the set-up therefore holds a MainThreadDispatcher component.
//
// An object of ActiveRootObjects that is gone by the time of the set-up is reported as
// an error and skipped; the set-up always goes on to start the clock.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace Varnholt::Strideon::SceneManagement {

class SceneHandler : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("SceneHandler")

  // Calls Init (so the current scene is set up) and tells whether a handler exists.
  static bool Initialized();
  // Starts a set-up of the current scene on the handler, creating the handler first
  // when there is none.
  static SceneHandler* Init();
  static SceneHandler* Instance();

 private:
  void SetupScene();
  static engine::Routine SetupSceneRoutine();
};

}  // namespace Varnholt::Strideon::SceneManagement
