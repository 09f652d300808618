#include "app/SlotRun.h"

#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "game/core/Clock.h"
#include "game/core/MainThreadDispatcher.h"
#include "game/persistence/SaveStore.h"
#include "game/persistence/SaveSystem.h"
#include "game/tasks/TaskManager.h"

namespace strideon::app {

using Varnholt::Strideon::Gameplay::Managers::TaskManager;
using Varnholt::Strideon::IO::SaveStore;
using Varnholt::Strideon::IO::SaveSystem;
using Varnholt::Utils::MainThreadDispatcher;

namespace {

// Runs the main-thread hand-backs until `done` holds, for at most `seconds`.
bool PumpUntil(const std::function<bool()>& done, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    MainThreadDispatcher::RunPending();
    if (done()) break;
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace

bool SlotRun::LoadSlotList() {
  bool listed = false;
  SaveSystem::LoadMetadata([&] { listed = true; });
  if (!PumpUntil([&] { return listed && SaveStore::FetchSettled(); }, 30)) {
    engine::Log::Error("the save data did not load in time");
    return false;
  }
  return true;
}

bool SlotRun::Begin() {
  if (!LoadSlotList()) return false;
  bool loaded = false;
  SaveSystem::LoadSave(key_, [&] { loaded = true; });
  if (!PumpUntil([&] { return loaded; }, 30)) {
    engine::Log::Error("--slot: slot " + key_ + " did not load in time");
    return false;
  }
  // A stored record carries the owner mark; a new empty slot does not.
  loaded_ = SaveSystem::CurrentSave().Owner == SaveSystem::OwnerKey() && !SaveSystem::OwnerKey().empty();
  slotPlayTime_ = SaveSystem::StoredPlayTime();
  AfterFrame();
  return true;
}

void SlotRun::AfterFrame() {
  if (applied_) return;
  if (TaskManager* tm = TaskManager::Instance()) {
    tm->TotalPlaytime = slotPlayTime_;
    applied_ = true;
  }
}

bool SlotRun::End(bool capturePreview, const std::function<void()>& frame) {
  // The run is over: nothing moves while the save waits for its frame's end.
  Varnholt::Strideon::Systems::Clock::RunUpdate = false;
  // A scene without a task manager times nothing: the slot keeps its play time.
  TaskManager* tm = TaskManager::Instance();
  playTime_ = tm ? tm->TotalPlaytime : slotPlayTime_;
  bool saved = false;
  SaveSystem::SaveGame(capturePreview, [&] { saved = true; });
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!saved && std::chrono::steady_clock::now() < until) {
    frame();
    // A scene without the dispatcher's component (the interface test) runs no hand-backs
    // in its frames: the finished save would wait for ever to say so.
    if (!saved) MainThreadDispatcher::RunPending();
    if (!saved) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  status_ = saved ? SaveSystem::LastSaveStatus() : "the save did not finish in time";
  return saved;
}

}  // namespace strideon::app
