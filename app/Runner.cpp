#include "app/Runner.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputFrameSystem.h"
#include "engine/platform/GraphicsWindow.h"
#include "engine/platform/Window.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/serial/Assets.h"
#include "engine/time/Time.h"
#include "app/DesktopReport.h"
#include "app/InputScript.h"
#include "app/RunReport.h"
#include "app/RunLength.h"
#include "app/SlotRun.h"
#include "app/TaskRun.h"
#include "app/TimeAttackRun.h"
#include "game/input/InputControllers.h"
#include "game/modes/GameSceneTransitionManager.h"
#include "game/modes/GameScreenManager.h"
#include "game/persistence/SaveSystem.h"
#include "game/ui/menu/MenuPlayStart.h"

namespace strideon::app {

int Run(const Options& options) {
  engine::Log::OpenFile();
  Varnholt::Strideon::IO::SaveSystem::SetDataPath(Varnholt::Strideon::IO::SaveSystem::DefaultDataPath());
  try {
    engine::Assets::Root();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "strideon: %s\n", e.what());
    return 1;
  }
  auto& eng = engine::Engine::Get();
  bool headless = options.headless;
  std::unique_ptr<InputScript> script;
  if (!options.input.empty()) {
    try {
      script = std::make_unique<InputScript>(InputScript::Load(options.input));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "strideon: %s\n", e.what());
      return 1;
    }
  }

  eng.SetHeadless(headless);
  // Headless runs advance real time by the fixed frame too, so waits in real time (a
  // reset after a fall) and every figure of the run repeat; a window keeps the wall clock.
  engine::Time::SetManualRealtime(headless);
  if (!headless) {
    std::string why;
    bool opened = engine::GraphicsWindow::Open(engine::WindowSettings{}, &why);
    // SDL falls back to its invisible offscreen driver when there is no display;
    // a player would see nothing, so only take it when it was asked for.
    std::string driver = opened ? engine::Window::VideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (opened && (driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
      engine::GraphicsWindow::Close();
      opened = false;
      why = "no display found";
    }
    if (!opened) {
      std::fprintf(stderr, "strideon: cannot open a window (%s); run with --headless to play without one\n",
                   why.c_str());
      return 1;
    }
  }
  engine::RenderSystem::Install();
  engine::InputFrameSystem::Ensure();
  if (auto* pump = engine::InputFrameSystem::Pump(); pump && engine::GraphicsWindow::Get())
    pump->SetWindow(engine::GraphicsWindow::Get()->Handle());

  std::string scene = options.scene;
  const bool timeAttackRun = !options.timeAttack.empty();
  // A run straight into play (a task, an endless level, a slot, time attack) opens no menu.
  Varnholt::Strideon::UI::MenuPlayStart::SkipMenu =
      !options.task.empty() || options.endless >= 0 || !options.slot.empty() || timeAttackRun;
  if (scene.empty() && (!options.task.empty() || options.endless >= 0 || timeAttackRun)) scene = "Game";
  if (scene.empty()) {
    auto list = engine::Assets::BuildScenes();
    if (list.empty()) {
      std::fprintf(stderr, "strideon: no scenes in %s\n", engine::Assets::Path("scenes/build.json").c_str());
      return 1;
    }
    scene = list.front();
  }
  // The slot is loaded before the scene: its hand-backs, run while it loads, must not run
  // the scene's own first actions (the clock's start) ahead of its first frame, or a run on
  // a slot would step its physics out of phase with the same run without one.
  std::unique_ptr<SlotRun> slot;
  if (!options.slot.empty()) {
    slot = std::make_unique<SlotRun>(options.slot);
    if (!slot->Begin()) {
      std::fprintf(stderr, "strideon: save slot %s could not be loaded\n", options.slot.c_str());
      Varnholt::Strideon::IO::SaveSystem::DrainAtQuit(std::chrono::seconds(10));
      eng.Reset();
      engine::GraphicsWindow::Close();
      return 1;
    }
  }
  try {
    engine::SceneManager::LoadScene(scene);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "strideon: cannot load scene '%s': %s\n", scene.c_str(), e.what());
    return 1;
  }

  // The script's bindings end with the run, however it ends.
  struct ScriptBindingsEnd {
    ~ScriptBindingsEnd() { Varnholt::Strideon::Gameplay::Controls::InputControllers::AfterLoad = nullptr; }
  } scriptBindingsEnd;
  // Input is updated at the start of every frame; a script's events due by then go first.
  if (script) {
    try {
      script->Install();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "strideon: %s\n", e.what());
      eng.Reset();
      engine::GraphicsWindow::Close();
      return 1;
    }
  }
  std::unique_ptr<RunReport> report;
  if (options.report) report = std::make_unique<RunReport>();

  // The Game scene starts at its menu. A task asked for shows the simulation at once; a
  // slot asked for goes on to the desktop as choosing it in the menu would.
  using Varnholt::Strideon::Gameplay::Managers::GameSceneTransitionManager;
  GameSceneTransitionManager* transitions = GameSceneTransitionManager::Instance();
  std::unique_ptr<TaskRun> task;
  std::unique_ptr<TimeAttackRun> timeAttack;
  const bool taskRun = !timeAttackRun && (!options.task.empty() || options.endless >= 0);
  const bool desktopRun = transitions && slot && !taskRun;
  bool desktopAsked = false;
  if (transitions && (taskRun || timeAttackRun)) transitions->EnterSimulation();
  if (timeAttackRun) {
    TimeAttackRun::Variant variant{};
    TimeAttackRun::ParseVariant(options.timeAttack, variant);
    timeAttack = std::make_unique<TimeAttackRun>(variant, options.task, options.endless);
    std::string why;
    if (!timeAttack->Begin(why)) {
      std::fprintf(stderr, "strideon: %s\n", why.c_str());
      timeAttack.reset();
      report.reset();
      Varnholt::Strideon::IO::SaveSystem::DrainAtQuit(std::chrono::seconds(10));
      eng.Reset();
      engine::GraphicsWindow::Close();
      return 1;
    }
  } else if (taskRun) {
    task = std::make_unique<TaskRun>();
    std::string why;
    const bool begun =
        options.endless >= 0 ? task->BeginEndless(options.endless, why) : task->Begin(options.task, why);
    if (!begun) {
      std::fprintf(stderr, "strideon: %s\n", why.c_str());
      task.reset();
      report.reset();
      slot.reset();
      Varnholt::Strideon::IO::SaveSystem::DrainAtQuit(std::chrono::seconds(10));
      eng.Reset();
      engine::GraphicsWindow::Close();
      return 1;
    }
  } else if (!transitions) {
    task = std::make_unique<TaskRun>();
    task->BeginList();
  }

  const RunLength length = RunLength::Of(options, headless, taskRun || timeAttackRun);
  long ran = 0;
  double seconds = 0;
  for (; !length.Over(ran, seconds) && !eng.QuitRequested(); ++ran) {
    if (desktopRun && !desktopAsked && transitions->IsActiveAndEnabled() && !transitions->Transitioning()) {
      transitions->StartGameFromMenu();
      desktopAsked = true;
    }
    if (script) script->QueueDue(seconds);
    // Headless runs advance simulated time by a fixed frame; a window runs on the wall clock.
    if (headless) {
      // What the last frame asked of the workers is answered in this one, however slowly the
      // workers ran: a headless run gives the same result on a busy machine.
      if (!Varnholt::Strideon::IO::SaveSystem::WaitForWorkers(std::chrono::seconds(30)))
        engine::Log::Warning("a save or score job is still running after 30 s; the run goes on without it");
      engine::Time::AdvanceManualRealtime(kHeadlessFrameTime);
      eng.RunFrame(kHeadlessFrameTime);
      seconds = (ran + 1) * static_cast<double>(kHeadlessFrameTime);
    } else {
      eng.RunFrame();
      seconds = engine::Time::UnscaledTime();
    }
    if (slot) slot->AfterFrame();
    if (report) report->AfterFrame(seconds);
    if (task) {
      task->AfterFrame(seconds, headless);
      if (headless && task->Ended()) {
        ++ran;
        break;
      }
    }
    if (timeAttack) {
      timeAttack->AfterFrame(headless);
      if (headless && timeAttack->Ended()) {
        ++ran;
        break;
      }
    }
  }
  // Time attack stores its hidden slot as when the window closes.
  if (timeAttack) timeAttack->End();
  if (taskRun && report) report->SetTask(task->Code(), task->TaskTime());
  // The run is over as if the window closed: the desktop stores its layout and slot.
  if (desktopRun && !eng.QuitRequested()) engine::Runtime::Quit();
  if (desktopRun && report) report->SetDesktop(DesktopReportFields());

  if (slot) {
    // A headless screen is captured only where the desktop's close took a picture already:
    // a save without one would list the slot without it.
    slot->End(!headless || desktopRun, [&] { headless ? eng.RunFrame(kHeadlessFrameTime) : eng.RunFrame(); });
    if (report) report->SetSlot(slot->Key(), slot->Loaded(), slot->PlayTime(), slot->Status());
  }
  // A run whose closing save failed did not do what it was asked: it says so and ends
  // with a non-zero exit code, after its report (which names the error too).
  const bool saveFailed = slot && slot->Status() != "ok";
  // Queued saves and their hand-backs finish before anything is torn down.
  if (!Varnholt::Strideon::IO::SaveSystem::DrainAtQuit(std::chrono::seconds(10)))
    engine::Log::Error("quitting before every save was written");

  if (timeAttack && report) timeAttack->Report(*report);
  engine::Preferences::Save();
  int rc = 0;
  if (report) {
    if (report->Finite(seconds)) {
      std::printf("%s\n", report->Json(ran, seconds).c_str());
    } else {
      std::fprintf(stderr, "strideon: the run's figures are not finite numbers; no report\n");
      rc = 1;
    }
  }
  if (saveFailed) {
    std::fprintf(stderr, "strideon: save slot %s was not saved: %s\n", slot->Key().c_str(), slot->Status().c_str());
    rc = 1;
  }
  report.reset();
  timeAttack.reset();
  eng.Reset();
  engine::GraphicsWindow::Close();
  return rc;
}

}  // namespace strideon::app
