/*
 * Runs the game's desktop: its windows, the video player that shows the simulation, the task
 * folder and the stored layout. Init subscribes to task, window and input events, reads the slot's
 * layout, builds the rows and applies the layout; Shutdown takes the subscriptions off. Input,
 * buttons and events lead to a few setters that change the state together with the objects showing
 * it. Passing a task rebuilds the folder and starts a delayed advance, which a change in loads_ or
 * entries_ cancels. SaveStates captures the live state and writes the slot, so it must come before
 * Shutdown stops the music.
 */
#include "game/modes/GameScreenManager.h"

#include <chrono>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/input/Mouse.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Datamosh.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "engine/time/WallClock.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "game/core/Clock.h"
#include "game/input/GamepadMouse.h"
#include "game/input/InputControllers.h"
#include "game/input/VideoPlayerController.h"
#include "game/persistence/SaveSystem.h"
#include "game/tasks/Task.h"
#include "game/tasks/TaskManager.h"
#include "game/ui/rows/ListRowRules.h"
#include "game/ui/rows/RowFilling.h"
#include "game/ui/rows/UITaskSlot.h"
#include "game/ui/widgets/RectDimensionsChangeDetector.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Gameplay::Managers::GameScreenManager, "GameScreenManager");

namespace Varnholt::Strideon::Gameplay::Managers {

using Resources::Tasks::Task;
using Systems::Clock;

namespace {
constexpr const char* kBullet = "\xE2\x80\xA2 ";
constexpr float kAdvanceDelay = 2.0f;
constexpr float kGlitchSeconds = 1.0f;
constexpr float kClockInterval = 60.0f;

void ShowSprite(const std::vector<engine::Ref<engine::ui::Image>>& images, const std::string& sprite) {
  if (sprite.empty()) return;
  for (const auto& ref : images)
    if (auto* image = ref.Get()) image->SetSprite(sprite);
}

void SetObjectActive(const engine::Ref<engine::GameObject>& ref, bool active) {
  if (auto* go = ref.Get()) go->SetActive(active);
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilFromDays(long long z, int& year, unsigned& month, unsigned& day) {
  // The shift makes 0000-03-01 day 0; years start in March here so that a leap day falls at the
  // end. Day 0 of 1970 traced: z = 719468, era 4, doe 135080, yoe 369, doy 306, mp 10, giving day
  // 1, month 1, year 1970.
  z += 719468;
  // Division truncates towards zero, so negative days are moved down first: z = -1 gives era -1
  // and doe 146096, not a negative value that the unsigned cast would wrap.
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long y = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = doy - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  // January and February belong to the March-based year before, hence the added 1.
  year = static_cast<int>(y + (month <= 2));
}

}  // namespace

// ---- Pure pieces ----

std::vector<TaskFileRow> GameScreenManager::TaskFileRows(const std::vector<TaskMetadata>& entries,
                                                         const std::vector<bool>& completed) {
  std::vector<TaskFileRow> rows;
  int done = 0;
  // Entry 0 gets no row, so a row's index is also its position in entries.
  for (size_t i = 1; i < entries.size(); ++i) {
    const TaskMetadata& e = entries[i];
    TaskFileRow row;
    row.index = static_cast<int>(i);
    row.title = e.FullFileName;
    row.creationDate = e.CreationDate;
    row.size = e.Size;
    row.completed = i < completed.size() && completed[i];
    if (row.completed) ++done;
    // Counts this row too: with entries 1 and 3 passed, rows 1, 2 and 3 get 1, 1 and 2. The lock
    // test below uses the same count.
    row.completedUpTo = done;
    if (UI::Rows::DesktopRowLocked(done, row.index)) {
      row.locked = true;
      row.title += ".parts";
      row.progress = UI::Rows::DesktopDownloadFill(done, row.index);
    } else if (!row.completed) {
      // The bullet marks a row that is open but not passed; a locked row takes the branch above,
      // and a passed one keeps its plain name.
      row.title = kBullet + e.FullFileName;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string GameScreenManager::SystemTimeText(long long localSeconds) {
  static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const long long t = localSeconds + kClockOffsetMinutes * 60;
  long long days = t / 86400, rest = t % 86400;
  // For times before 1970 the remainder can be negative: t = -1 becomes rest 86399 on day -1, the
  // last second of 31 December 1969.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  int year;
  unsigned month, day;
  CivilFromDays(days, year, month, day);
  // A rest of 47100 gives hour 13 and minute 785 % 60 = 5, printed as 1:05 PM; hours 0 and 12 both
  // print as 12.
  const int hour = static_cast<int>(rest / 3600), minute = static_cast<int>(rest / 60 % 60);
  const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d:%02d %s\n%s %u, %04d", hour12, minute, hour < 12 ? "AM" : "PM",
                kMonths[month - 1], day, year);
  return buf;
}

// ---- Life cycle ----

void GameScreenManager::Awake() {
  // A different glitch draw per start; tests seed their own.
  random_.Seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

void GameScreenManager::OnDisable() {
  // The glitch's routine ends with the object: the screen is not left glitched.
  if (auto* mosh = Datamosh.Get()) mosh->Reset();
}

void GameScreenManager::OnDestroy() {
  // The task events are static and outlive this object, so its handlers must come off before it is
  // gone.
  if (entered_) Shutdown();
}

IDesktopWindow* GameScreenManager::PlayerWindowPart() const { return FindDesktopPart<IDesktopWindow>(PlayerWindow.Get()); }

IDesktopMusic* GameScreenManager::MusicPart() const { return FindDesktopPart<IDesktopMusic>(MusicPlayer.Get()); }

bool GameScreenManager::PlayerOpen() const {
  IDesktopWindow* w = PlayerWindowPart();
  return w && w->IsOpen();
}

Controls::VideoPlayerController* GameScreenManager::Controls() const {
  // The controller comes back by reference, so the pointer is never null and callers use it
  // unchecked.
  return &Controls::InputControllers::GetController<Controls::VideoPlayerController>(
      Controls::VideoPlayerController::kAssetName);
}

void GameScreenManager::BindInput(bool bind) {
  Controls::PlayerActions map = Controls()->PlayerMap();
  using Ctx = const engine::InputAction::CallbackContext&;
  // The fields serve only as distinct tags, not by meaning. Key k belongs to action k, and adding
  // and removing rely on the same pairs, so both arrays must keep the same order.
  const engine::HandlerKey keys[] = {
      engine::HandlerKey::Tagged(this, &PlaySprite), engine::HandlerKey::Tagged(this, &PlayIcons),
      engine::HandlerKey::Tagged(this, &FullscreenIcons), engine::HandlerKey::Tagged(this, &FullscreenSprite),
      engine::HandlerKey::Tagged(this, &RepeatIcons)};
  engine::InputAction* actions[] = {&map.PlayPause(), &map.SkipPrevious(), &map.SkipNext(), &map.Fullscreen(),
                                    &map.Repeat()};
  if (!bind) {
    for (int k = 0; k < 5; ++k) actions[k]->performed.Remove(keys[k]);
    return;
  }
  actions[0]->performed.Add(keys[0], [this](Ctx) {
    // Play/pause works in both states; the other four act only while paused, and none acts unless
    // the player window is open.
    if (PlayerOpen()) TogglePlay();
  });
  actions[1]->performed.Add(keys[1], [this](Ctx) {
    if (PlayerOpen() && !Playing) SkipPrevious();
  });
  actions[2]->performed.Add(keys[2], [this](Ctx) {
    if (PlayerOpen() && !Playing) SkipNext();
  });
  actions[3]->performed.Add(keys[3], [this](Ctx) {
    if (PlayerOpen() && !Playing) SetSimFullscreen(!simFullscreen);
  });
  actions[4]->performed.Add(keys[4], [this](Ctx) {
    if (PlayerOpen() && !Playing) SetRepeat(!repeat);
  });
}

void GameScreenManager::Init() {
  // Entering twice would add the handlers twice, so a live session is shut down first.
  if (entered_) Shutdown();
  entered_ = true;
  // Numbers this stay, so a routine left over from an earlier one can tell that it is out of date.
  ++entries_;
  Managers::TaskManager::OnPass.Add(this, &GameScreenManager::OnTaskPassed);
  Managers::TaskManager::OnTaskLoaded.Add(this, &GameScreenManager::HandleTaskLoaded);
  if (auto* detector = ResolutionDetector.Get())
    detector->OnDimensionsChanged.Add(this, &GameScreenManager::OnScreenResized);
  Managers::TaskManager::OnActivate.Add(this, &GameScreenManager::OnTaskActivated);
  if (IDesktopWindow* w = PlayerWindowPart())
    if (engine::Event<>* hiding = w->Hiding()) hiding->Add(this, &GameScreenManager::VideoPlayerHiding);
  BindInput(true);
  // Shutdown does not stop the clock routine, so without this a second entry could have two
  // running.
  StopRoutine(clock_);
  clock_ = StartRoutine(ClockRoutine());
  // The first render texture, at the screen's size.
  if (!SimTexture) OnScreenResized();
  // The order matters: the layout is read into SavedStates and then applied from it. The player's
  // input map is enabled after that, so its actions do not meet a half-restored state.
  LoadWindowStates();
  BuildTaskList();
  RestoreWindowStates();
  Controls()->PlayerMap().Enable();
  if (auto* canvas = SimCanvas.Get()) canvas->GetGameObject().SetActive(true);
}

// Mirrors Init's subscriptions and does nothing on a second call. It neither saves nor clears
// Playing, so a caller that wants the layout kept calls SaveStates first.
void GameScreenManager::Shutdown() {
  if (!entered_) return;
  entered_ = false;
  Managers::TaskManager::OnPass.Remove(this, &GameScreenManager::OnTaskPassed);
  Managers::TaskManager::OnTaskLoaded.Remove(this, &GameScreenManager::HandleTaskLoaded);
  if (auto* detector = ResolutionDetector.Get())
    detector->OnDimensionsChanged.Remove(this, &GameScreenManager::OnScreenResized);
  Managers::TaskManager::OnActivate.Remove(this, &GameScreenManager::OnTaskActivated);
  if (IDesktopWindow* w = PlayerWindowPart())
    if (engine::Event<>* hiding = w->Hiding()) hiding->Remove(this, &GameScreenManager::VideoPlayerHiding);
  BindInput(false);
  HoldNavigation(false);
  Controls()->PlayerMap().Disable();
  if (IDesktopMusic* music = MusicPart()) music->SetPlay(false);
}

// ---- Play, view, repeat ----

void GameScreenManager::SetPlay(bool play) {
  Playing = play;
  Clock::RunUpdate = play;
  Clock::SetRunInputUpdate(play);
  // The pad pointer keeps the navigation it finds on and gives it back: it is given back
  // first on a pause and held only once the pointer has let go on play.
  if (!Playing) HoldNavigation(false);
  if (auto* mouse = MouseControl.Get()) mouse->SetEnabled(!Playing);
  if (Playing) HoldNavigation(true);
  engine::Mouse::SetCursorVisible(!Playing);
  // Only the overlay of the view in use is switched, so simFullscreen must be settled before this
  // is called.
  SetObjectActive(simFullscreen ? SimOverlay : PlayerOverlay, !Playing);
  if (Playing) SetObjectActive(Sim, true);
  SetObjectActive(TouchControls, Playing);
  OnPlayStateChanged.Raise(Playing);
}

void GameScreenManager::HoldNavigation(bool hold) {
  if (hold) {
    // A second hold would store the already cleared flag as the value to give back.
    if (navigationHeld_) return;
    engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
    if (!events) return;
    navigationHeld_ = events;
    navigationBefore_ = events->SendNavigationEvents;
    events->SendNavigationEvents = false;
    events->SetSelectedGameObject(nullptr);
    return;
  }
  // Gives back to the event system it was taken from, which need not be Current() any more. If
  // that one is gone, the cast gives null and only the reference is cleared.
  if (auto* events = dynamic_cast<engine::ui::EventSystem*>(navigationHeld_.Get())) {
    events->SendNavigationEvents = navigationBefore_;
    // What a click selected during play is not where the pad's navigation starts.
    events->SetSelectedGameObject(nullptr);
  }
  navigationHeld_.Reset();
}

void GameScreenManager::ApplySimTarget() {
  // Without a target the camera draws to the screen; windowed, it draws into the texture that
  // Video shows.
  if (auto* camera = SimCamera.Get()) camera->TargetTexture = simFullscreen ? nullptr : SimTexture;
}

void GameScreenManager::SetSimFullscreen(bool on) {
  simFullscreen = on;
  SetObjectActive(Screen, !on);
  ApplySimTarget();
  if (auto* canvas = SimCanvas.Get())
    canvas->Mode = on ? engine::ui::RenderMode::ScreenSpaceOverlay : engine::ui::RenderMode::ScreenSpaceCamera;
  SetObjectActive(SimOverlay, on);
  // The icon shows what a press would do next, so full screen shows the minimise sprite; SetRepeat
  // follows the same rule.
  ShowSprite(FullscreenIcons, on ? MinimizeSprite : FullscreenSprite);
  // Any call with false counts, also the one made by RestoreWindowStates, which therefore writes
  // beenDiscovered afterwards.
  if (!on) beenDiscovered = true;
}

void GameScreenManager::SetRepeat(bool on) {
  repeat = on;
  ShowSprite(RepeatIcons, on ? RepeatOffSprite : RepeatSprite);
}

void GameScreenManager::SkipPrevious() {
  if (auto* tm = TaskManager.Get()) tm->LoadPreviousTask();
  UpdateTitles();
}

void GameScreenManager::SkipNext() {
  if (auto* tm = TaskManager.Get()) tm->LoadNextTask();
  UpdateTitles();
}

void GameScreenManager::VideoPlayerOpened() { SetObjectActive(Sim, true); }
void GameScreenManager::VideoPlayerClosed() { SetObjectActive(Sim, false); }

void GameScreenManager::VideoPlayerHiding() {
  // Pausing goes through SetPlay so that clock, cursor and pad navigation are given back too.
  if (Playing) SetPlay(false);
}

void GameScreenManager::LoadTask(int index) {
  if (auto* tm = TaskManager.Get()) tm->LoadTask(index);
}

// ---- Titles and the task folder ----

void GameScreenManager::UpdateTitles() {
  Managers::TaskManager* tm = TaskManager.Get();
  const TaskMetadata* data = tm ? tm->LoadedTaskData : nullptr;
  if (!data) return;
  const bool completed = data->Task && data->Task->HasBeenCompleted();
  for (const auto& ref : OverlayTitles)
    if (auto* t = ref.Get()) t->SetText(completed ? data->FullFileName : kBullet + data->FullFileName);
  for (const auto& ref : PlayerTitles)
    if (auto* t = ref.Get()) t->SetText(data->FullFileName + " - Video Player");
}

void GameScreenManager::HandleTaskLoaded(Task*) {
  // AdvanceAfterPassRoutine compares this count to notice that another task was loaded.
  ++loads_;
  UpdateTitles();
  ShowSprite(PlayIcons, PlaySprite);
}

void GameScreenManager::BuildTaskList() {
  engine::ui::RectTransform* parent = TasksParent.Get();
  if (parent) {
    // The children are copied first, because destroying them may change the list being walked.
    std::vector<engine::GameObject*> children;
    for (engine::Transform* child : parent->Children()) children.push_back(&child->GetGameObject());
    for (engine::GameObject* go : children) engine::Destroy(go);
  }
  Managers::TaskManager* tm = TaskManager.Get();
  // The old rows are already gone here, so without a manager or template the folder is left empty.
  if (!tm || !parent || TaskPrefab.empty()) return;
  std::vector<bool> completed;
  for (const TaskMetadata& e : tm->TasksData) completed.push_back(e.Task && e.Task->HasBeenCompleted());
  for (const TaskFileRow& row : TaskFileRows(tm->TasksData, completed)) {
    engine::GameObject* go = engine::Templates::Instantiate(TaskPrefab, parent);
    UI::UITaskSlot* slot = go ? go->GetComponent<UI::UITaskSlot>() : nullptr;
    if (!slot) {
      engine::Log::Warning("GameScreenManager: the row template " + TaskPrefab + " has no task-file row");
      continue;
    }
    const TaskMetadata& e = tm->TasksData[static_cast<size_t>(row.index)];
    // Copied by value because the click handler outlives this loop's row.
    const int index = row.index;
    // Takes the plain file name, not row.title with its bullet or suffix; the values passed beside
    // it carry the row's state.
    UI::ApplyDesktopFileRow(*slot, {e.FullFileName, e.CreationDate, e.Size}, row.completed, row.completedUpTo, index,
                            DownliadingSprite, [this, index] { OnTaskSlotClicked(index); });
  }
}

void GameScreenManager::OnTaskSlotClicked(int index) {
  LoadTask(index);
  if (IDesktopWindow* w = PlayerWindowPart()) w->Open();
  VideoPlayerOpened();
}

// ---- Task flow ----

void GameScreenManager::OnTaskPassed(Task*, float) {
  // Takes both counters as they stand at the pass, for comparison after the wait. The folder is
  // rebuilt at once, since a pass can unlock rows.
  StartRoutine(AdvanceAfterPassRoutine(loads_, entries_));
  BuildTaskList();
}

// Say loads_ is 7 at the pass: a skip during the wait makes it 8, and the routine ends without
// loading or saving. The entry number covers leaving and coming back within the two seconds, when
// entered_ is true again. The wait is in game time.
engine::Routine GameScreenManager::AdvanceAfterPassRoutine(uint64_t loadsAtPass, uint64_t entry) {
  co_await engine::WaitSeconds{kAdvanceDelay};
  // Only for the task that passed: another load in the meantime (a row, a skip, a
  // reload) or leaving the desktop takes its place.
  if (!entered_ || entries_ != entry || loads_ != loadsAtPass) co_return;
  if (auto* tm = TaskManager.Get()) repeat ? tm->ReloadTask() : tm->LoadNextTask();
  // Saved after the load, so the capture takes in the state the load leaves behind.
  SaveStates();
}

void GameScreenManager::OnTaskActivated() {
  // About one activation in twenty, and only with beenDiscovered set; without it no random number
  // is drawn, so the sequence does not advance.
  if (beenDiscovered && random_.Below(20) == 10) StartRoutine(GlitchRoutine());
}

engine::Routine GameScreenManager::GlitchRoutine() {
  ++glitches_;
  if (auto* mosh = Datamosh.Get()) {
    mosh->SetEntropy(1.0f);
    mosh->Glitch();
  }
  // Real time, so the effect ends even while the game is paused. The reference is looked up again
  // after the wait, since the component may be gone by then.
  co_await engine::WaitRealSeconds{kGlitchSeconds};
  if (auto* mosh = Datamosh.Get()) mosh->Reset();
}

engine::Routine GameScreenManager::ClockRoutine() {
  // The loop has no exit of its own; it runs until Init replaces it or the object's routines end.
  for (;;) {
    if (auto* label = SystemTime.Get()) label->SetText(SystemTimeText(engine::WallClock::LocalSeconds()));
    co_await engine::WaitRealSeconds{kClockInterval};
  }
}

void GameScreenManager::Update() {
  // Polls besides the detector's event; OnScreenResized returns early while the size is unchanged,
  // so the texture is not remade each frame.
  if (entered_ && SimTexture) OnScreenResized();
}

void GameScreenManager::OnScreenResized() {
  const int w = engine::Screen::Width(), h = engine::Screen::Height();
  if (w <= 0 || h <= 0) return;
  if (lastScreenSize == engine::Vec2(static_cast<float>(w), static_cast<float>(h)) && SimTexture) return;
  // The old texture goes with its last holder (the camera and the raw image let it go here).
  SimTexture = std::make_shared<engine::RenderTexture>(w, h, 16);
  SimTexture->name = "SimTexture";
  lastScreenSize = {static_cast<float>(w), static_cast<float>(h)};
  if (auto* fitter = VideoFitter.Get()) {
    fitter->AspectRatio = static_cast<float>(w) / static_cast<float>(h);
    fitter->SetDirty();
  }
  if (auto* video = Video.Get()) video->SetTexture(SimTexture);
  // A camera without a target is drawing full screen and must stay so; the new texture reaches it
  // through ApplySimTarget when the view returns to the window.
  if (auto* camera = SimCamera.Get())
    if (camera->TargetTexture) camera->TargetTexture = SimTexture;
}

// ---- Layout ----

void GameScreenManager::LoadWindowStates() {
  const std::string text = IO::SaveSystem::GetString(WindowStates::kSlotKey, WindowStates::DefaultText());
  SavedStates = WindowStates::Read(text, "slot " + IO::SaveSystem::CurrentKey());
}

void GameScreenManager::CaptureWindowStates() {
  // Built apart from SavedStates, whose old music values are still needed below when no music part
  // is found.
  WindowStates s;
  s.SimActive = Sim.Get() && Sim->ActiveSelf();
  s.FullScreen = simFullscreen;
  s.Playing = Playing;
  s.Repeat = repeat;
  s.BeenDiscovered = beenDiscovered;
  s.LoadedTask = Managers::TaskManager::TaskToLoad;
  if (IDesktopMusic* music = MusicPart()) {
    s.MusicTrack = music->CurrentTrackID();
    s.MusicPlaying = music->IsPlaying();
    s.MusicProgress = music->Progress();
    s.MusicVolume = music->Volume();
  } else {
    s.MusicTrack = SavedStates.MusicTrack;
    s.MusicPlaying = SavedStates.MusicPlaying;
    s.MusicProgress = SavedStates.MusicProgress;
    s.MusicVolume = SavedStates.MusicVolume;
  }
  if (auto* tm = TaskManager.Get()) s.TotalTime = tm->TotalTime;
  for (const auto& ref : Windows) {
    WindowState w;
    IDesktopWindow* window = FindDesktopPart<IDesktopWindow>(ref.Get());
    if (window) {
      if (engine::ui::RectTransform* rect = window->Rect()) {
        w.anchorMin = rect->AnchorMin();
        w.anchorMax = rect->AnchorMax();
        w.anchoredPosition = rect->AnchoredPosition();
        w.sizeDelta = rect->SizeDelta();
      }
      w.launched = window->IsLaunched();
      w.open = window->IsOpen();
      w.maximized = window->IsMaximized();
      w.previousPosition = window->PreviousPosition();
      w.previousSize = window->PreviousSize();
    }
    // Pushed even when no window part was found, so that entry k still belongs to Windows[k] on
    // restore.
    s.States.push_back(w);
  }
  SavedStates = std::move(s);
}

void GameScreenManager::SaveStates() {
  ++statesSaved_;
  CaptureWindowStates();
  // The text goes into the slot before SaveGame, so that the save includes the new layout.
  IO::SaveSystem::SetString(WindowStates::kSlotKey, WindowStates::ToText(SavedStates));
  IO::SaveSystem::SaveGame(true, nullptr);
}

void GameScreenManager::RestoreWindowStates() {
  const WindowStates& s = SavedStates;
  // Stops at the shorter list: windows beyond the stored entries keep the state they have.
  for (size_t k = 0; k < Windows.size() && k < s.States.size(); ++k) {
    IDesktopWindow* window = FindDesktopPart<IDesktopWindow>(Windows[k].Get());
    if (!window) continue;
    const WindowState& e = s.States[k];
    window->SetOpenImmediate(e.open);
    window->SetActive(e.launched);
    if (engine::ui::RectTransform* rect = window->Rect()) {
      // Anchors go first, because the anchored position and size delta are measured from them.
      rect->SetAnchors(e.anchorMin, e.anchorMax, false);
      rect->SetAnchoredPosition(e.anchoredPosition);
      rect->SetSizeDelta(e.sizeDelta);
    }
    window->SetPrevious(e.previousPosition, e.previousSize);
    window->SetFullScreenImmediate(e.maximized);
    // A layout stored on a larger screen: the window comes back inside the area.
    if (!e.maximized) window->ClampToArea();
  }
  SetObjectActive(Sim, s.SimActive);
  // Comes before SetPlay, which picks the overlay by simFullscreen. In full screen this call
  // switches SimOverlay on, and SetPlay(true) hides it again.
  SetSimFullscreen(s.FullScreen);
  SetPlay(s.Playing);
  SetRepeat(s.Repeat);
  // Must follow SetSimFullscreen, which with false has just set it to true whatever was stored.
  beenDiscovered = s.BeenDiscovered;
  if (auto* tm = TaskManager.Get()) tm->LoadTask(s.LoadedTask);
  if (IDesktopMusic* music = MusicPart()) {
    // The track comes first, since progress is a share of the current track.
    music->PlayTrack(s.MusicTrack);
    music->SetPlay(s.MusicPlaying);
    music->SetProgress(s.MusicProgress);
    music->SetVolume(s.MusicVolume);
  }
  if (auto* tm = TaskManager.Get()) {
    tm->TotalTime = s.TotalTime;
    tm->TotalPlaytime = IO::SaveSystem::GetFloat("playTime", 0.0f);
  }
}

void GameScreenManager::Visit(engine::FieldVisitor& v) {
  // The strings are the names the visitor sees, apart from the members: renaming a member is
  // harmless to them, but a changed string, even DownliadingSprite's spelling, changes the name
  // the field is visited under.
  v.Field("TaskManager", TaskManager);
  v.Field("Windows", Windows);
  v.Field("Screen", Screen);
  v.Field("Sim", Sim);
  v.Field("OverlayTitles", OverlayTitles);
  v.Field("PlayerTitles", PlayerTitles);
  v.Field("SimCamera", SimCamera);
  v.Field("SimCanvas", SimCanvas);
  v.Field("PlayerOverlay", PlayerOverlay);
  v.Field("SimOverlay", SimOverlay);
  v.Field("Video", Video);
  v.Field("VideoFitter", VideoFitter);
  v.Field("PlayIcons", PlayIcons);
  v.Field("PlaySprite", PlaySprite);
  v.Field("FullscreenIcons", FullscreenIcons);
  v.Field("FullscreenSprite", FullscreenSprite);
  v.Field("MinimizeSprite", MinimizeSprite);
  v.Field("RepeatIcons", RepeatIcons);
  v.Field("RepeatSprite", RepeatSprite);
  v.Field("RepeatOffSprite", RepeatOffSprite);
  v.Field("TasksParent", TasksParent);
  v.Field("TaskPrefab", TaskPrefab);
  v.Field("VideoSprite", VideoSprite);
  v.Field("DownliadingSprite", DownliadingSprite);
  v.Field("ResolutionDetector", ResolutionDetector);
  v.Field("MouseControl", MouseControl);
  v.Field("PlayerWindow", PlayerWindow);
  v.Field("SystemTime", SystemTime);
  v.Field("Datamosh", Datamosh);
  v.Field("MusicPlayer", MusicPlayer);
  v.Field("TouchControls", TouchControls);
}

}  // namespace Varnholt::Strideon::Gameplay::Managers

namespace Varnholt::Strideon::Gameplay::Managers {
namespace {
// The desktop's operations as its buttons and window events call them.
struct GameScreenMethods {
  GameScreenMethods() {
    using engine::ui::UiMethods;
    // Turns a member function without parameters into a handler that drops the event's argument.
    auto on = [](void (GameScreenManager::*op)()) {
      return [op](engine::Component& c, const engine::ui::EventArg&) { (static_cast<GameScreenManager&>(c).*op)(); };
    };
    UiMethods::Register("GameScreenManager", "TogglePlay", on(&GameScreenManager::TogglePlay));
    UiMethods::Register("GameScreenManager", "ToggleSimFullscreen", on(&GameScreenManager::ToggleSimFullscreen));
    UiMethods::Register("GameScreenManager", "TogglePlayerRepeat", on(&GameScreenManager::TogglePlayerRepeat));
    UiMethods::Register("GameScreenManager", "SkipPrevious", on(&GameScreenManager::SkipPrevious));
    UiMethods::Register("GameScreenManager", "SkipNext", on(&GameScreenManager::SkipNext));
    UiMethods::Register("GameScreenManager", "VideoPlayerOpened", on(&GameScreenManager::VideoPlayerOpened));
    UiMethods::Register("GameScreenManager", "VideoPlayerClosed", on(&GameScreenManager::VideoPlayerClosed));
    UiMethods::Register("GameScreenManager", "VideoPlayerHiding", on(&GameScreenManager::VideoPlayerHiding));
    UiMethods::Register("GameScreenManager", "SetPlay", [](engine::Component& c, const engine::ui::EventArg& a) {
      // An argument of another type than bool is ignored, not converted; LoadTask treats its int
      // the same way.
      if (const bool* b = std::get_if<bool>(&a)) static_cast<GameScreenManager&>(c).SetPlay(*b);
    });
    UiMethods::Register("GameScreenManager", "LoadTask", [](engine::Component& c, const engine::ui::EventArg& a) {
      if (const int* i = std::get_if<int>(&a)) static_cast<GameScreenManager&>(c).LoadTask(*i);
    });
  }
} gGameScreenMethods;
}  // namespace
}  // namespace Varnholt::Strideon::Gameplay::Managers
