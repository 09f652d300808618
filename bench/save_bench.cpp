// Saves: the main thread's share of one SaveGame (capture of a 512x288 screen and the
// cloud commit to the local games service included) with 10 slots of 512x288 previews
// stored (worker_ms: the save worker's and the service's time in the same run), and the save file of that store written and
// read (per MB of file).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/io/AtomicFile.h"
#include "engine/platform/GraphicsWindow.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "game/core/MainThreadDispatcher.h"
#include "game/persistence/GamesService.h"
#include "game/persistence/SaveStore.h"
#include "game/persistence/SaveSystem.h"

using Varnholt::Strideon::IO::GamesService;
using Varnholt::Strideon::IO::SaveStore;
using Varnholt::Strideon::IO::SaveSystem;
using Varnholt::Utils::MainThreadDispatcher;

namespace {

// kSlots must stay at ten or below: the slot keys and the seconds of the timestamps are built by
// appending one digit, so an index of 10 would give "SLOT00010" and "00:00:010".
constexpr int kWidth = 512, kHeight = 288, kSlots = 10;

// A data folder with a store of kSlots slots, each with a preview.
std::string PrepareStore() {
  SaveSystem::ResetForTests();
  MainThreadDispatcher::ClearForTests();
  GamesService::Install(nullptr);
  std::string dir = (std::filesystem::temp_directory_path() / ("strideon-bench-saves-" + std::to_string(::getpid()))).string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  SaveSystem::SetDataPath(dir);
  // Four bytes per pixel: 512 * 288 * 4 = 589,824 bytes for each slot, about 5.9 MB of previews
  // over ten slots.
  std::vector<uint8_t> preview(static_cast<size_t>(kWidth) * kHeight * 4, 99);
  auto map = SaveSystem::MetadataMap();
  for (int i = 0; i < kSlots; ++i) {
    std::string key = "SLOT000" + std::to_string(i);
    SaveSystem::SaveMetadata meta;
    meta.Key = key;
    meta.PreviewImageWidth = kWidth;
    meta.PreviewImageHeight = kHeight;
    meta.Timestamp = "01/01/2024 00:00:0" + std::to_string(i);
    map.Add(key, meta);
    // A slot takes two store entries, its data under "/SLOT0003" and its picture under
    // "/SLOT0003_preview".
    SaveStore::Write("/" + key + "_preview", preview);
    SaveSystem::Save slot;
    slot.Key = key;
    slot.Owner = SaveSystem::OwnerKey();
    slot.Data.Set("playTime", SaveSystem::EncodeFloat(100.0f));
    std::vector<uint8_t> bytes;
    SaveSystem::EncodeSave(slot, bytes);
    SaveStore::Write("/" + key, bytes);
  }
  std::vector<uint8_t> bytes;
  SaveSystem::EncodeMetadata(map, bytes);
  SaveStore::Write(SaveSystem::MetadataStoreKey(), bytes);
  SaveStore::Commit();
  // The read benchmark opens the save file as soon as this function returns, so the committed work
  // has to be finished here.
  SaveSystem::DrainAtQuit(std::chrono::seconds(30));
  return dir;
}

// Setup runs once, outside the timed loop. The video driver is set before the window opens, and
// the zero passed to setenv keeps a driver already chosen in the environment.
void BM_SaveGameMainThread(benchmark::State& state) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::Engine::Get().Reset();
  engine::WindowSettings window;
  window.width = kWidth;
  window.height = kHeight;
  window.hidden = true;
  bool windowed = engine::GraphicsWindow::Open(window);
  engine::RenderSystem::Install();
  auto* cam = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
  cam->ClearFlags = engine::ClearMode::SolidColor;
  engine::Engine::Get().RunFrame(1.0f / 60);
  std::string dir = PrepareStore();
  // One of the keys PrepareStore wrote, so the save goes to a slot that is already stored.
  SaveSystem::NewSave("SLOT0003");
  double workerSeconds = 0, callMs = 0, frameEndMs = 0;
  // With the local games service: the cloud commit's steps on the main thread count too.
  GamesService::ResetToDefault();
  // Fetched after PrepareStore, which installs a null service; the loop below drains this one.
  auto service = GamesService::Current();
  for (auto _ : state) {
    using Clock = std::chrono::steady_clock;
    bool done = false;
    auto t0 = Clock::now();
    SaveSystem::SaveGame(true, [&] { done = true; });
    // In seconds. It starts as the call's own time and grows with each round of hand-backs, while
    // the waits for the worker stay out of it.
    double main = std::chrono::duration<double>(Clock::now() - t0).count();
    callMs += main * 1000;
    // The worker's jobs and the service's file work, then the hand-backs on this thread,
    // until nothing is left (with no clock the end-of-frame part runs in a hand-back).
    for (int round = 0; round < 100; ++round) {
      // Hand-backs can queue more work, so each round drains both sides before it looks at the
      // pending count.
      auto w0 = Clock::now();
      bool idle = SaveSystem::Worker().Drain(std::chrono::seconds(30));
      // Drain stands on the left of the && so that the service is drained even when the worker was
      // not idle.
      idle = service->Drain(30000) && idle;
      workerSeconds += std::chrono::duration<double>(Clock::now() - w0).count();
      if (idle && MainThreadDispatcher::PendingCount() == 0) break;
      t0 = Clock::now();
      MainThreadDispatcher::RunPending();
      double ran = std::chrono::duration<double>(Clock::now() - t0).count();
      main += ran;
      if (round == 0) frameEndMs += ran * 1000;
    }
    if (!done) state.SkipWithError("the save did not finish");
    // A call of 2 ms, hand-backs of 1 ms and a drain of 40 ms are reported as 3 ms.
    state.SetIterationTime(main);
  }
  // Wall time this thread spent waiting in the drains; work that overlaps the SaveGame call or the
  // hand-backs is not in it.
  state.counters["worker_ms"] = workerSeconds * 1000 / static_cast<double>(state.iterations());
  // The screen capture alone, for comparison.
  auto c0 = std::chrono::steady_clock::now();
  for (int i = 0; i < 20; ++i) benchmark::DoNotOptimize(engine::Graphics::CaptureScreen());
  state.counters["capture_ms"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - c0).count() * 1000 / 20;
  state.counters["call_ms"] = callMs / static_cast<double>(state.iterations());
  state.counters["first_handback_ms"] = frameEndMs / static_cast<double>(state.iterations());
  state.counters["windowed"] = windowed ? 1 : 0;
  SaveSystem::ResetForTests();
  std::filesystem::remove_all(dir);
  engine::Engine::Get().Reset();
  engine::GraphicsWindow::Close();
}
BENCHMARK(BM_SaveGameMainThread)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SaveFileWrite(benchmark::State& state) {
  std::string dir = PrepareStore();
  SaveStore::Entries entries;
  {
    // The lock covers only the copy, so the timed loop encodes its own entries without holding it.
    std::lock_guard lock(SaveSystem::DataLock());
    entries = SaveStore::Instance().entries;
  }
  std::size_t size = 0;
  for (auto _ : state) {
    // Encoding is inside the timed loop, so the figure covers building the bytes as well as
    // writing them.
    auto bytes = SaveStore::EncodeFile(entries);
    size = bytes.size();
    auto r = engine::io::WriteFileAtomic(dir + "/save",
                                         std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                         {.keepBackup = true});
    if (!r.ok) state.SkipWithError(r.Describe().c_str());
  }
  // The last size stands for every iteration, as each one encodes the same entries.
  state.SetBytesProcessed(static_cast<int64_t>(size) * state.iterations());
  state.counters["file_MB"] = size / 1e6;
  SaveSystem::ResetForTests();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveFileWrite)->Unit(benchmark::kMillisecond);

void BM_SaveFileRead(benchmark::State& state) {
  std::string dir = PrepareStore();
  std::size_t size = 0;
  for (auto _ : state) {
    // Buffer and entries are new in each iteration, so their allocation counts towards the read
    // time.
    std::vector<uint8_t> bytes;
    engine::io::ReadFile(dir + "/save", bytes, std::size_t{1} << 30);
    size = bytes.size();
    SaveStore::Entries entries;
    if (!SaveStore::DecodeFile(bytes, entries)) state.SkipWithError("no decode");
    benchmark::DoNotOptimize(entries);
  }
  state.SetBytesProcessed(static_cast<int64_t>(size) * state.iterations());
  state.counters["file_MB"] = size / 1e6;
  SaveSystem::ResetForTests();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveFileRead)->Unit(benchmark::kMillisecond);

}  // namespace
