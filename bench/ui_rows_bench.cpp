// The save-slot list's rebuild on the main thread: every row removed and made again from
// the SaveSlotRow template, with 320 x 180 previews, at 5 and 20 slots (the summaries and
// their pixels are already loaded, as the save worker hands them over). Each rebuild is
// timed with the frame after it: the old rows go and the new ones are laid out and batched.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/SceneFile.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/MainThreadDispatcher.h"
#include "game/persistence/GamesService.h"
#include "game/persistence/SaveStore.h"
#include "game/persistence/SaveSystem.h"
#include "game/ui/menu/MenuSaveSelect.h"

namespace {

using namespace engine;
using Varnholt::Strideon::IO::GamesService;
using Varnholt::Strideon::IO::SaveStore;
using Varnholt::Strideon::IO::SaveSystem;
using Varnholt::Strideon::UI::MenuSaveSelect;
using Varnholt::Strideon::UI::UISaveSlot;

constexpr int kWidth = 320, kHeight = 180;

void RebuildSlots(benchmark::State& state) {
  const int slots = static_cast<int>(state.range(0));
  Engine::Get().Reset();
  Engine::Get().SetHeadless(true);
  RenderSystem::Install();  // each frame brings the layout up to date, as in the game
  Time::SetManualRealtime(true);
  SaveSystem::ResetForTests();
  Varnholt::Utils::MainThreadDispatcher::ClearForTests();
  GamesService::Install(nullptr);
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("strideon-bench-rows-" + std::to_string(::getpid()))).string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  SaveSystem::SetDataPath(dir);
  auto map = SaveSystem::MetadataMap();
  const std::vector<uint8_t> preview(static_cast<size_t>(kWidth) * kHeight * 4, 120);
  for (int i = 0; i < slots; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "SLOT%04d", i);
    SaveSystem::SaveMetadata meta;
    meta.Key = key;
    meta.PreviewImageWidth = kWidth;
    meta.PreviewImageHeight = kHeight;
    meta.CurrentTask = "Task 3: Stay in the lane";
    meta.CompletedTasks = 2;
    meta.Playtime = 754.25f;
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "05/16/2026 10:%02d:%02d", i / 60, i % 60);
    meta.Timestamp = stamp;
    map.Set(key, meta);
    SaveStore::Write("/" + std::string(key) + "_preview", preview);
  }
  std::vector<uint8_t> bytes;
  SaveSystem::EncodeMetadata(map, bytes);
  SaveStore::Write(SaveSystem::MetadataStoreKey(), bytes);
  SaveSystem::LoadMetadata([] {});
  SaveSystem::DrainAtQuit(std::chrono::seconds(20));

  ui::RectTransform& canvas = ui::RectTransform::Create("Canvas");
  canvas.GetGameObject().AddComponent<ui::Canvas>();
  ui::RectTransform& parent = ui::RectTransform::Create("Saves", &canvas);
  GameObject* held = GameObject::Create("Held");
  held->SetActive(false);
  GameObject* row = Templates::Instantiate("SaveSlotRow", &held->GetTransform());
  GameObject* list = GameObject::Create("List");
  list->SetActive(false);
  auto* select = list->AddComponent<MenuSaveSelect>();
  select->SavePrefab = row->GetComponent<UISaveSlot>();
  select->SavesParent = &parent;
  Engine::Get().RunFrame(1.0f / 60.0f);
  for (auto _ : state) {
    select->RebuildSlots();
    Engine::Get().RunFrame(1.0f / 60.0f);  // the old rows go
  }
  if (static_cast<int>(select->Rows().size()) != slots) state.SkipWithError("wrong row count");
  state.counters["perRow_ms"] =
      benchmark::Counter(static_cast<double>(slots), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
  Engine::Get().Reset();
  SaveSystem::ResetForTests();
  GamesService::ResetToDefault();
  std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(RebuildSlots)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);
