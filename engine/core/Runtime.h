#pragma once
// What the frame loop (engine/runtime) offers the layers below it: systems it
// calls at fixed points of every frame, whether the run is headless, and a
// request to quit. The loop itself runs above every system.
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class ISystem {
 public:
  virtual ~ISystem() = default;
  virtual void BeginFrame() {}
  virtual void Render() {}
  virtual void EndFrame() {}
  virtual void Shutdown() {}
};

class Runtime {
 public:
  // Systems are not owned; each is called in the order added.
  static void AddSystem(ISystem* s);
  static void RemoveSystem(ISystem* s);
  static const std::vector<ISystem*>& Systems();
  // Shuts every system down and drops it.
  static void ShutdownSystems();

  static bool Headless();
  static void SetHeadless(bool headless);

  // A request to end the run (the window closed, Ctrl+Q, a Quit button). The first
  // request raises OnQuitRequested at once, before the frame loop sees it and stops, so
  // its handlers can still store what the player has done; later requests only repeat
  // the flag. ClearQuit forgets the request (a new run may raise it again).
  static void Quit();
  static bool QuitRequested();
  static void ClearQuit();
  static Event<>& OnQuitRequested();
};

}  // namespace engine
