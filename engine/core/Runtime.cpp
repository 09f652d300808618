/*
 * Keeps the list of systems, the headless flag and the quit request in one process-wide state,
 * created on first use and without locks.
 */
#include "engine/core/Runtime.h"

#include <algorithm>

namespace engine {
namespace {

struct State {
  std::vector<ISystem*> systems;
  bool headless = false;
  bool quit = false;
  Event<> onQuit;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

void Runtime::AddSystem(ISystem* s) { S().systems.push_back(s); }

void Runtime::RemoveSystem(ISystem* s) {
  auto& v = S().systems;
  v.erase(std::remove(v.begin(), v.end(), s), v.end());
}

const std::vector<ISystem*>& Runtime::Systems() { return S().systems; }

void Runtime::ShutdownSystems() {
  // A copy, so that a Shutdown() that removes its system does not disturb the loop.
  auto systems = S().systems;
  for (auto* s : systems) s->Shutdown();
  S().systems.clear();
}

bool Runtime::Headless() { return S().headless; }
void Runtime::SetHeadless(bool headless) { S().headless = headless; }

void Runtime::Quit() {
  if (S().quit) return;
  // Set before the raise, so a handler calling Quit() again returns at once.
  S().quit = true;
  S().onQuit.Raise();
}
bool Runtime::QuitRequested() { return S().quit; }
void Runtime::ClearQuit() { S().quit = false; }
Event<>& Runtime::OnQuitRequested() { return S().onQuit; }

}  // namespace engine
