#include "game/core/SceneHandler.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/Clock.h"
#include "game/core/MainThreadDispatcher.h"
#include "game/core/SceneData.h"

namespace Varnholt::Strideon::SceneManagement {
namespace {

using Utils::MainThreadDispatcher;

engine::Ref<SceneHandler>& InstanceRef() {
  static engine::Ref<SceneHandler> instance;
  return instance;
}

// The two actions handed to the dispatcher, one shared object each.
const MainThreadDispatcher::Action& StartClock() {
  static const MainThreadDispatcher::Action action = [] {
    Systems::Clock::Init();
    Systems::Clock::RunUpdate = true;
  };
  return action;
}

// Calls `call` on each entry of `list` that is live and implements I, in order, each
// call in its own guard. Entries are checked as they come, so a component that an
// earlier call destroyed is not reached.
template <class I, class F>
void CallEach(const std::vector<engine::Ref<engine::Component>>& list, F call) {
  for (const auto& ref : list)
    if (auto* c = dynamic_cast<I*>(ref.Get())) engine::GuardedCall([&] { call(c); });
}

const MainThreadDispatcher::Action& HideLoading() {
  static const MainThreadDispatcher::Action action = [] { SceneData::SetLoading(false); };
  return action;
}

}  // namespace

bool SceneHandler::Initialized() { return Init() != nullptr; }

SceneHandler* SceneHandler::Instance() { return InstanceRef().Get(); }

SceneHandler* SceneHandler::Init() {
  SceneHandler* handler = Instance();
  if (!handler) {
    engine::GameObject* go = engine::GameObject::Create("SceneHandler");
    engine::DontDestroyOnLoad(go);
    handler = go->AddComponent<SceneHandler>();
    InstanceRef() = engine::Ref<SceneHandler>(handler);
  }
  handler->SetupScene();
  return handler;
}

void SceneHandler::SetupScene() { StartRoutine(SetupSceneRoutine()); }

engine::Routine SceneHandler::SetupSceneRoutine() {
  engine::GuardedCall([] { SceneData::SetLoading(true); });
  Systems::Clock::RunUpdate = false;

  // Switching an object on runs its awake and enable hooks at once (each guarded by the
  // engine), so enable-time subscriptions exist before any OnAwake.
  auto roots = SceneData::GetActiveRootObjects();
  for (std::size_t i = 0; i < roots.size(); ++i) {
    if (!roots[i]) {
      engine::Log::Error("scene set-up: entry " + std::to_string(i) +
                         " of ActiveRootObjects is empty; skipped");
      continue;
    }
    roots[i]->SetActive(true);
  }

  if (SceneData* data = SceneData::Instance()) {
    auto onAwake = data->OnAwake;
    auto onStart = data->OnStart;
    CallEach<IOnAwake>(onAwake, [](IOnAwake* c) { c->OnAwake(); });
    CallEach<IOnStart>(onStart, [](IOnStart* c) { c->OnStart(); });
  }

  MainThreadDispatcher::DispatchAction(StartClock());
  co_await engine::WaitFrame{};
  MainThreadDispatcher::DispatchAction(HideLoading());
}

}  // namespace Varnholt::Strideon::SceneManagement
