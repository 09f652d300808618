#pragma once
// The game screen of a save slot outside time attack: a simulated desktop. The
// simulation is drawn into a render texture that the video-player window shows; the task
// list is a folder of video files (tasks not yet open as unfinished downloads); a music
// player and a clock complete it. The player plays and pauses the simulation like a
// video, skips tasks, repeats one and shows it full screen. After a pass the screen
// moves on by itself and stores the layout and the slot.
//
// Driven from outside: the mode transitions call Init when the desktop is entered and
// SaveStates and Shutdown when it is left. Playing and OnPlayStateChanged are static
// (the agent camera and the fans read them). The windows, the music player and the task
// rows are found through the desktop-part interfaces on the objects named here.
// Timings: the advance after a pass waits game time; the clock and the glitch real time.
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Random.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/modes/DesktopParts.h"
#include "game/modes/WindowStates.h"

namespace engine {
class Camera;
class Datamosh;
class RenderTexture;
namespace ui {
class AspectRatioFitter;
class Canvas;
class Image;
class RawImage;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

namespace Varnholt::Strideon::Snippets {
class RectDimensionsChangeDetector;
}
namespace Varnholt::Strideon::Gameplay::Controls {
class GamepadMouse;
class VideoPlayerController;
}  // namespace Varnholt::Strideon::Gameplay::Controls
namespace Varnholt::Strideon::Resources::Tasks {
class Task;
}

namespace Varnholt::Strideon::Gameplay::Managers {

class TaskManager;
struct TaskMetadata;

class GameScreenManager : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("GameScreenManager")

  // Minutes the desktop clock runs ahead of the local time.
  static constexpr long long kClockOffsetMinutes = 3545227;

  // ---- Scene settings ----
  engine::Ref<Managers::TaskManager> TaskManager;
  // The windows whose layout is stored, in stored order: file window, video player, music player.
  std::vector<engine::Ref<engine::GameObject>> Windows;
  engine::Ref<engine::GameObject> Screen;
  engine::Ref<engine::GameObject> Sim;
  std::vector<engine::Ref<engine::ui::Text>> OverlayTitles;
  std::vector<engine::Ref<engine::ui::Text>> PlayerTitles;
  engine::Ref<engine::Camera> SimCamera;
  engine::Ref<engine::ui::Canvas> SimCanvas;
  engine::Ref<engine::GameObject> PlayerOverlay;
  engine::Ref<engine::GameObject> SimOverlay;
  engine::Ref<engine::ui::RawImage> Video;
  engine::Ref<engine::ui::AspectRatioFitter> VideoFitter;
  std::vector<engine::Ref<engine::ui::Image>> PlayIcons;
  std::string PlaySprite;
  std::vector<engine::Ref<engine::ui::Image>> FullscreenIcons;
  std::string FullscreenSprite, MinimizeSprite;
  std::vector<engine::Ref<engine::ui::Image>> RepeatIcons;
  std::string RepeatSprite, RepeatOffSprite;
  engine::Ref<engine::ui::RectTransform> TasksParent;
  // The task-file row's template name.
  std::string TaskPrefab;
  std::string VideoSprite;
  // (The field's spelling is the scene's.)
  std::string DownliadingSprite;
  engine::Ref<Snippets::RectDimensionsChangeDetector> ResolutionDetector;
  engine::Ref<Controls::GamepadMouse> MouseControl;
  engine::Ref<engine::GameObject> PlayerWindow;
  engine::Ref<engine::ui::Text> SystemTime;
  engine::Ref<engine::Datamosh> Datamosh;
  engine::Ref<engine::GameObject> MusicPlayer;
  engine::Ref<engine::GameObject> TouchControls;

  // ---- State ----
  WindowStates SavedStates;
  static inline bool Playing = false;
  static inline engine::Event<bool> OnPlayStateChanged;
  bool simFullscreen = false;
  bool repeat = false;
  bool beenDiscovered = false;
  engine::Vec2 lastScreenSize{0.0f, 0.0f};
  // The render texture SimCamera draws into while windowed.
  std::shared_ptr<engine::RenderTexture> SimTexture;

  // ---- Called by the mode transitions ----
  void Init();
  void SaveStates();
  void Shutdown();
  // Between Init and Shutdown.
  bool Entered() const { return entered_; }

  // ---- For the desktop's buttons, window events and input ----
  void SetPlay(bool play);
  void TogglePlay() { SetPlay(!Playing); }
  void SetSimFullscreen(bool on);
  void ToggleSimFullscreen() { SetSimFullscreen(!simFullscreen); }
  void SetRepeat(bool on);
  void TogglePlayerRepeat() { SetRepeat(!repeat); }
  void SkipPrevious();
  void SkipNext();
  void VideoPlayerOpened();
  void VideoPlayerClosed();
  // The video-player window is about to close or minimise: the simulation pauses first.
  void VideoPlayerHiding();
  void LoadTask(int index);

  // ---- Layout ----
  void LoadWindowStates();
  void CaptureWindowStates();
  void RestoreWindowStates();

  // ---- Pieces, public for the tests ----
  void UpdateTitles();
  void BuildTaskList();
  void OnScreenResized();
  void HandleTaskLoaded(Resources::Tasks::Task* task);
  void OnTaskPassed(Resources::Tasks::Task* task, float time);
  void OnTaskActivated();
  // The rows of the folder for a list (entry 0 never listed); `completed[i]` for entry i.
  static std::vector<TaskFileRow> TaskFileRows(const std::vector<TaskMetadata>& entries,
                                               const std::vector<bool>& completed);
  // The clock's text for a local time in seconds since 1970 ("h:mm tt\nMMM d, yyyy",
  // invariant culture), the desktop's offset added.
  static std::string SystemTimeText(long long localSeconds);
  // Re-seeds the glitch's draw (tests).
  void SeedGlitch(uint64_t seed) { random_.Seed(seed); }
  int GlitchesStarted() const { return glitches_; }
  // SaveStates calls so far.
  int StatesSaved() const { return statesSaved_; }
  IDesktopWindow* PlayerWindowPart() const;
  IDesktopMusic* MusicPart() const;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  // The simulation's picture follows the screen buffer's size, which the resolution
  // setting and, while dynamic resolution runs, the frame time change without any canvas
  // changing its size.
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void ResetForTests() {
    Playing = false;
    OnPlayStateChanged.Clear();
  }

 private:
  engine::Routine ClockRoutine();
  engine::Routine GlitchRoutine();
  engine::Routine AdvanceAfterPassRoutine(uint64_t loadsAtPass, uint64_t entry);
  void OnTaskSlotClicked(int index);
  Controls::VideoPlayerController* Controls() const;
  void BindInput(bool bind);
  bool PlayerOpen() const;
  void ApplySimTarget();
  // While a task plays the pad's stick and buttons drive the puppet and the camera: the
  // UI's navigation is off, so a control a mouse click selected is not moved to or pressed.
  void HoldNavigation(bool hold);

  bool entered_ = false;
  uint64_t entries_ = 0;
  uint64_t loads_ = 0;
  int glitches_ = 0;
  int statesSaved_ = 0;
  engine::Random random_;
  engine::RoutineHandle clock_{};
  engine::Ref<engine::Component> navigationHeld_;
  bool navigationBefore_ = true;
};

}  // namespace Varnholt::Strideon::Gameplay::Managers
