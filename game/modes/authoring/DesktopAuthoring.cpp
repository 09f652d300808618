#include "game/modes/authoring/DesktopAuthoring.h"

#include "game/core/SceneTextIds.h"
#include "game/modes/authoring/DesktopSprites.h"
#include "game/modes/authoring/IconTouchButton.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/render/Datamosh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/input/TouchButton.h"
#include "game/input/authoring/UiPieces.h"
#include "game/modes/DesktopMusicLink.h"
#include "game/modes/DesktopWindowLink.h"
#include "game/modes/GameSceneTransitionManager.h"
#include "game/modes/GameScreenManager.h"
#include "game/modes/MusicPlayer.h"
#include "game/modes/authoring/MusicTrackList.h"
#include "game/ui/rows/UIMusicSlot.h"
#include "game/puppet/authoring/PuppetAuthoring.h"
#include "game/ui/authoring/WindowAuthoring.h"
#include "game/ui/widgets/LoadingIndicator.h"
#include "game/ui/widgets/RectDimensionsChangeDetector.h"

namespace Varnholt::Strideon::Authoring {

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec4;
namespace ui = engine::ui;
using namespace UiPieces;
using Gameplay::Managers::DesktopWindowLink;
using Gameplay::Managers::GameSceneTransitionManager;
using Gameplay::Managers::GameScreenManager;

constexpr Vec4 kWhite{1, 1, 1, 1};
constexpr Vec4 kInk{0.12f, 0.13f, 0.16f, 1};
constexpr Vec4 kTitleBar{0.16f, 0.2f, 0.27f, 1};
constexpr Vec4 kAccent{0.24f, 0.52f, 0.92f, 1};
constexpr float kTaskbarHeight = 44;


// A plain button: a tinted frame with a label, or an icon image when `icon` is given.
ui::Button& SmallButton(ui::RectTransform& rt, const std::string& label, int size, Vec4 color,
                        ui::Image** iconOut = nullptr, const char* icon = nullptr) {
  ui::Image& frame = Picture(rt, "frame", color, ui::ImageType::Sliced);
  auto* button = rt.GetGameObject().AddComponent<ui::Button>();
  button->TargetGraphic = &frame;
  if (icon) {
    ui::Image& img = Picture(Fill("Icon", &rt, 7), nullptr, kWhite);
    img.SetSprite(DesktopSprite(icon));
    img.RaycastTarget = false;
    img.SetPreserveAspect(true);
    if (iconOut) *iconOut = &img;
  } else {
    Caption(Fill("Label", &rt, 4), label, size, kWhite);
  }
  return *button;
}

ui::Canvas& ScreenCanvas(GameObject& go, int order) {
  auto* canvas = go.AddComponent<ui::Canvas>();
  canvas->SortingOrder = order;
  auto* scaler = go.AddComponent<ui::CanvasScaler>();
  scaler->Mode = ui::ScaleMode::ScaleWithScreenSize;
  scaler->ReferenceResolution = {1280, 720};
  // The windows' layout is made on 1280 x 720: the whole of it stays on screen at any
  // aspect (on a portrait screen a canvas as high as that cut the windows' sides off).
  scaler->Match = ui::ScreenMatchMode::Expand;
  return *canvas;
}

struct Window {
  UI::UIWindowManager* manager = nullptr;
  ui::RectTransform* rect = nullptr;
  ui::RectTransform* body = nullptr;
  ui::Text* title = nullptr;
};

// A window of the kit in `area` with its entry in `taskbar`, named `name`, with the link
// through which the desktop and its layout drive it.
Window MakeWindow(const std::string& name, ui::RectTransform& area, ui::RectTransform& taskbar,
                  const std::string& caption, Vec2 position, Vec2 size) {
  DesktopWindow made = AddWindow(area, taskbar, caption, size, position);
  made.window->GetGameObject().SetName(name);
  auto* link = made.window->GetGameObject().AddComponent<DesktopWindowLink>();
  link->Manager = made.manager;
  Window w;
  w.manager = made.manager;
  w.rect = made.window;
  w.body = made.body;
  if (engine::Transform* title = made.window->Find("TitleBar/Title"))
    w.title = title->GetGameObject().GetComponent<ui::Text>();
  return w;
}

// The desktop's pause overlay: a dimmed layer, the title, play, full screen or minimise,
// the way to the menu, and the keys.
GameObject* MakeOverlay(const std::string& name, engine::Transform* parent, GameScreenManager* screen,
                        GameSceneTransitionManager* transitions, bool fullScreen, std::vector<ui::Image*>& playIcons,
                        std::vector<ui::Image*>& fullscreenIcons, std::vector<ui::Text*>& titles) {
  ui::RectTransform& root = Fill(name, parent, 0);
  Picture(root, "white", {0, 0, 0, 0.55f});
  // Just above the buttons: the task's own text fills the picture's top-left corner, and a
  // title along the top edge ran into its first line.
  // Across the overlay (the canvas is as narrow as 405 units on a portrait screen), set
  // smaller where a long name would not fit.
  ui::RectTransform& titleRect = Place("Title", &root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {900, 40});
  titleRect.SetAnchors({0, 0.5f}, {1, 0.5f}, false);
  titleRect.SetSizeDelta({-24, 40});
  titleRect.SetAnchoredPosition({0, 100});
  const int titleSize = fullScreen ? 28 : 20;
  ui::Text& title = Caption(titleRect, "", titleSize, kWhite);
  title.SetBestFit(true, 10, titleSize);
  titles.push_back(&title);
  ui::Image* icon = nullptr;
  ui::Button& play = SmallButton(Place("Play", &root, {0.5f, 0.5f}, {0.5f, 0.5f}, {-70, 20}, {96, 96}), "", 0,
                                 {0.2f, 0.45f, 0.85f, 0.9f}, &icon, "play");
  Call(play, screen, "TogglePlay");
  playIcons.push_back(icon);
  ui::Button& view = SmallButton(Place(fullScreen ? "Minimize" : "Fullscreen", &root, {0.5f, 0.5f}, {0.5f, 0.5f},
                                       {70, 20}, {96, 96}),
                                 "", 0, {0.3f, 0.33f, 0.4f, 0.9f}, &icon, fullScreen ? "minimize" : "fullscreen");
  Call(view, screen, "ToggleSimFullscreen");
  fullscreenIcons.push_back(icon);
  ui::Button& menu = SmallButton(Place("Menu", &root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -70}, {180, 40}), "Menu", 20,
                                 {0.55f, 0.2f, 0.2f, 0.95f});
  Call(menu, transitions, "GoToMenu");
  // Across the overlay's width: set smaller where the picture is narrower than the line.
  ui::RectTransform& keys = Place("Keys", &root, {0.5f, 0}, {0.5f, 0}, {0, 16}, {1100, 54});
  keys.SetAnchors({0, 0}, {1, 0}, false);
  keys.SetSizeDelta({-24, 54});
  keys.SetAnchoredPosition({0, 16});
  const int keysSize = fullScreen ? 18 : 14;
  Caption(keys,
          "Space/Escape: play or pause     Enter: full screen or window     Left/Right arrows: previous or next "
          "task\nCtrl: repeat the task",
          keysSize, {0.85f, 0.88f, 0.95f, 1})
      .SetBestFit(true, 8, keysSize);
  root.GetGameObject().SetActive(false);
  return &root.GetGameObject();
}

// A slider over `rt`: a dark track, a fill and a round handle.

// The music player on `go`, its interface in its window: the track rows, the current title
// and artist, play, previous and next, progress and volume. `go` stays on while the desktop
// is hidden (the simulation full screen), so the music plays on.
void BuildMusicPlayer(GameObject& go, ui::RectTransform& body, ui::Text& windowTitle) {
  auto* source = go.AddComponent<engine::AudioSource>();
  auto* player = go.AddComponent<Gameplay::MusicPlayer>();
  go.AddComponent<Gameplay::Managers::DesktopMusicLink>();
  player->AudioSource = source;
  player->MusicTracks = ScoreMusicTracks();
  player->WindowTitle = &windowTitle;
  // As wide as the row template (its length text sits at its right end).
  constexpr float kListWidth = 424;
  ui::RectTransform& list = Place("Tracks", &body, {0, 1}, {0, 1}, {6, -6}, {kListWidth, 0});
  list.SetAnchors({0, 0}, {0, 1}, false);
  list.SetPivot({0, 0.5f});
  list.SetSizeDelta({kListWidth, -12});
  list.SetAnchoredPosition({6, 0});
  Picture(list, "frame", {0.13f, 0.15f, 0.2f, 1}, ui::ImageType::Sliced).RaycastTarget = false;
  auto* column = list.GetGameObject().AddComponent<ui::VerticalLayoutGroup>();
  column->ChildControlHeight = false;
  column->ChildForceExpandHeight = false;
  column->Spacing = 2;
  player->MusicParent = &list;
  // The row every track's row copies: the list rows' template, kept inactive.
  GameObject* prefab = engine::Templates::Instantiate("MusicRow", &body);
  if (prefab) {
    prefab->SetActive(false);
    player->MusicPrefab = prefab->GetComponent<UI::UIMusicSlot>();
  }
  ui::RectTransform& side = Place("NowPlaying", &body, {1, 1}, {1, 1}, {-2, -8}, {196, 250});
  // A title too long for the pane's width at 17 px is set smaller until it fits whole.
  ui::Text& nowPlaying = Caption(Place("Title", &side, {0.5f, 1}, {0.5f, 1}, {0, 0}, {196, 30}), "", 17, kInk);
  nowPlaying.SetBestFit(true, 10, 17);
  player->CurrentTrackTitle.push_back(&nowPlaying);
  player->CurrentTrackArtist.push_back(
      &Caption(Place("Artist", &side, {0.5f, 1}, {0.5f, 1}, {0, -30}, {196, 24}), "", 14, {0.35f, 0.37f, 0.42f, 1}));
  float x = -62;
  for (const char* name : {"Previous", "Play", "Next"}) {
    ui::Image* icon = nullptr;
    ui::Button& b = SmallButton(Place(name, &side, {0.5f, 1}, {0.5f, 1}, {x, -80}, {52, 40}), "", 0, kTitleBar, &icon,
                                std::string(name) == "Previous" ? "previous" : std::string(name) == "Next" ? "next" : "play");
    x += 62;
    if (std::string(name) == "Previous") player->PreviousButton.push_back(&b);
    if (std::string(name) == "Next") player->NextButton.push_back(&b);
    if (std::string(name) == "Play") {
      player->PlayButton.push_back(&b);
      player->PlayIcon.push_back(icon);
    }
  }
  player->PlaySprite = DesktopSprite("play");
  player->PauseSprite = DesktopSprite("pause");
  player->ProgressSlider = &MakeSlider(Place("Progress", &side, {0.5f, 1}, {0.5f, 1}, {0, -135}, {184, 18}), 0, 1, kAccent);
  Caption(Place("VolumeLabel", &side, {0, 1}, {0, 1}, {6, -170}, {60, 20}), "Volume", 13, {0.35f, 0.37f, 0.42f, 1},
          ui::TextAnchor::MiddleLeft);
  player->VolumeSlider.push_back(&MakeSlider(Place("Volume", &side, {0.5f, 1}, {0.5f, 1}, {30, -180}, {124, 16}), 0, 1, kAccent));
}



// Objects of the simulation gathered under SimScene, in start-up order.
const char* const kSimulation[] = {"Sun", "Orientation", "CameraRig", "Puppet", "TaskManager", "InfoCanvas", "TouchControls", "ControlsCanvas",
                                   "TasksParent", "Crate"};

}  // namespace

std::string AddGameScreenToGame(const std::string& gameScene) {
  nlohmann::json game = nlohmann::json::parse(gameScene);
  nlohmann::json& objects = game["objects"];

  // ---- Built in a scratch scene ----
  engine::Scene* scratch = engine::SceneManager::CreateScene("GameScreenAuthoring");
  auto held = [scratch](const char* name) {
    GameObject* go = GameObject::Create(name, scratch);
    go->SetConstructing(true);
    return go;
  };
  GameObject* transitionsObject = held("Transitions");
  auto* transitions = transitionsObject->AddComponent<GameSceneTransitionManager>();
  GameObject* screenScene = held("ScreenScene");
  auto* screen = screenScene->AddComponent<GameScreenManager>();
  GameObject* timeAttackScene = held("TimeAttackScene");
  GameObject* glitch = GameObject::Create("Datamosh", scratch);
  glitch->SetConstructing(true);
  glitch->GetTransform().SetParent(&screenScene->GetTransform(), false);
  auto* mosh = glitch->AddComponent<engine::Datamosh>();
  screen->Datamosh = mosh;
  screen->PlaySprite = DesktopSprite("play");
  screen->FullscreenSprite = DesktopSprite("fullscreen");
  screen->MinimizeSprite = DesktopSprite("minimize");
  screen->RepeatSprite = DesktopSprite("repeat");
  screen->RepeatOffSprite = DesktopSprite("repeatOn");
  screen->VideoSprite = DesktopSprite("play");
  screen->DownliadingSprite = DesktopSprite("download");
  screen->TaskPrefab = "TaskFileRow";

  // The desktop's canvas: wallpaper, window area, taskbar.
  GameObject* desktop = GameObject::Create("Desktop", scratch);
  desktop->SetConstructing(true);
  desktop->GetTransform().SetParent(&screenScene->GetTransform(), false);
  auto& desktopRect = ui::RectTransform::Ensure(*desktop);
  ScreenCanvas(*desktop, 0);
  screen->Screen = desktop;
  ui::Image& wallpaper = Picture(Fill("Wallpaper", &desktopRect, 0), nullptr, kWhite);
  wallpaper.SetSprite(DesktopSprite("wallpaper"));
  wallpaper.RaycastTarget = false;
  ui::RectTransform& area = Fill("WindowArea", &desktopRect, 0);
  area.SetSizeDelta({0, -kTaskbarHeight});
  area.SetAnchoredPosition({0, kTaskbarHeight / 2});

  // The taskbar: start button and menu, an entry per window, the clock.
  ui::RectTransform& taskbar = Place("Taskbar", &desktopRect, {0, 0}, {0.5f, 0}, {0, 0}, {0, kTaskbarHeight});
  taskbar.SetAnchors({0, 0}, {1, 0}, false);
  taskbar.SetSizeDelta({0, kTaskbarHeight});
  Picture(taskbar, "white", {0.07f, 0.08f, 0.11f, 0.96f});
  // Shut down, and a launcher per window above it: a closed window has no taskbar entry to
  // come back from.
  ui::RectTransform& startMenu = Place("StartMenu", &desktopRect, {0, 0}, {0, 0}, {4, kTaskbarHeight + 4}, {220, 234});
  Picture(startMenu, "frame", {0.1f, 0.12f, 0.16f, 0.98f}, ui::ImageType::Sliced);
  Caption(Place("Heading", &startMenu, {0, 1}, {0, 1}, {12, -8}, {200, 28}), "Strideon", 16,
          {0.7f, 0.75f, 0.85f, 1}, ui::TextAnchor::MiddleLeft);
  ui::Button& shutDown = SmallButton(Place("ShutDown", &startMenu, {0.5f, 0}, {0.5f, 0}, {0, 10}, {196, 40}),
                                     "Shut down", 17, {0.55f, 0.2f, 0.2f, 1});
  Call(shutDown, transitions, "GoToMenu");
  CallBool(shutDown, &startMenu, "SetActive", false);
  startMenu.GetGameObject().SetActive(false);
  ui::Button& start = SmallButton(Place("StartButton", &taskbar, {0, 0.5f}, {0, 0.5f}, {4, 0}, {96, 36}), "Start",
                                  17, kAccent);
  CallBool(start, &startMenu, "SetActive", true);
  // The windows' entries, one after another right of the start button.
  ui::RectTransform& entries = BuildTaskbarEntries(taskbar, 108, kTaskbarHeight - 8);

  std::vector<ui::Image*> playIcons, fullscreenIcons, repeatIcons;
  std::vector<ui::Text*> overlayTitles;
  // The windows in the stored order: files, video player, music.
  Window files = MakeWindow("FileWindow", area, entries, "Training videos", {203.2776f, -100}, {600, 400});
  // The task files scroll inside the window's body.
  ui::RectTransform& view = Fill("TaskView", files.body, 4);
  // The rows' light text wants a dark panel, as the music list has.
  Picture(view, "frame", {0.13f, 0.15f, 0.2f, 1}, ui::ImageType::Sliced);
  view.GetGameObject().AddComponent<ui::RectMask2D>();
  auto* scroll = view.GetGameObject().AddComponent<ui::ScrollRect>();
  ui::RectTransform& list = ui::RectTransform::Create("Tasks", &view);
  list.SetAnchors({0, 1}, {1, 1}, false);
  list.SetPivot({0.5f, 1});
  list.SetAnchoredPosition({0, 0});
  list.SetSizeDelta({0, 0});
  auto* column = list.GetGameObject().AddComponent<ui::VerticalLayoutGroup>();
  column->ChildControlHeight = false;
  column->ChildForceExpandHeight = false;
  column->Spacing = 2;
  list.GetGameObject().AddComponent<ui::ContentSizeFitter>()->VerticalFit = ui::FitMode::PreferredSize;
  scroll->Content = &list;
  scroll->Viewport = &view;
  screen->TasksParent = &list;

  Window player = MakeWindow("PlayerWindow", area, entries, "Video Player", {503.2776f, -300}, {658, 400});
  screen->PlayerTitles.push_back(player.title);
  ui::RectTransform& screenBox = Fill("Screen", player.body, 0);
  screenBox.SetSizeDelta({0, -44});
  screenBox.SetAnchoredPosition({0, 22});
  Picture(screenBox, "white", {0, 0, 0, 1}).RaycastTarget = false;
  ui::RectTransform& videoRect = Fill("Video", &screenBox, 0);
  auto* video = videoRect.GetGameObject().AddComponent<ui::RawImage>();
  video->RaycastTarget = false;
  auto* fitter = videoRect.GetGameObject().AddComponent<ui::AspectRatioFitter>();
  fitter->Mode = ui::AspectMode::FitInParent;
  fitter->AspectRatio = 16.0f / 9.0f;
  screen->Video = video;
  screen->VideoFitter = fitter;
  screen->PlayerOverlay = MakeOverlay("PlayerOverlay", &screenBox, screen, transitions, false, playIcons,
                                      fullscreenIcons, overlayTitles);
  ui::RectTransform& controls = Place("Controls", player.body, {0.5f, 0}, {0.5f, 0}, {0, 4}, {280, 36});
  float x = -112;
  auto control = [&](const char* name, const char* icon, const char* method, std::vector<ui::Image*>* icons) {
    ui::Image* img = nullptr;
    ui::Button& b = SmallButton(Place(name, &controls, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {48, 34}), "", 0,
                                kTitleBar, &img, icon);
    x += 56;
    Call(b, screen, method);
    if (icons) icons->push_back(img);
  };
  control("Previous", "previous", "SkipPrevious", nullptr);
  control("Play", "play", "TogglePlay", &playIcons);
  control("Next", "next", "SkipNext", nullptr);
  control("Repeat", "repeat", "TogglePlayerRepeat", &repeatIcons);
  control("Fullscreen", "fullscreen", "ToggleSimFullscreen", &fullscreenIcons);
  screen->PlayerWindow = &player.rect->GetGameObject();

  Window music = MakeWindow("MusicWindow", area, entries, "Music", {-178.2776f, -130}, {650, 340});
  GameObject* musicObject = GameObject::Create("MusicPlayer", scratch);
  musicObject->SetConstructing(true);
  musicObject->GetTransform().SetParent(&screenScene->GetTransform(), false);
  BuildMusicPlayer(*musicObject, *music.body, *music.title);
  screen->MusicPlayer = musicObject;
  for (Window* w : {&files, &player, &music}) screen->Windows.push_back(&w->rect->GetGameObject());
  const std::pair<Window*, const char*> launchers[] = {
      {&files, "Training videos"}, {&player, "Video Player"}, {&music, "Music"}};
  float launcherY = 10 + 46 * 3;
  for (const auto& [window, caption] : launchers) {
    ui::Button& launch =
        SmallButton(Place(std::string("Launch") + window->rect->GetGameObject().Name(), &startMenu, {0.5f, 0},
                          {0.5f, 0}, {0, launcherY}, {196, 40}),
                    caption, 17, {0.25f, 0.3f, 0.4f, 1});
    Call(launch, window->manager, "Open");
    CallBool(launch, &startMenu, "SetActive", false);
    launcherY -= 46;
  }
  // Stacked with the video player lowest: a new slot's layout opens it maximised over the
  // whole desktop, and the file and music windows stand on it instead of behind it.
  player.rect->SetSiblingIndex(files.rect->SiblingIndex());

  ui::RectTransform& clock = Place("SystemTime", &taskbar, {1, 0.5f}, {1, 0.5f}, {-10, 0}, {130, 40});
  screen->SystemTime = &Caption(clock, "", 14, kWhite, ui::TextAnchor::MiddleRight);

  // The full-screen overlay, above the simulation, on a canvas of its own.
  GameObject* simOverlayCanvas = GameObject::Create("SimOverlayCanvas", scratch);
  simOverlayCanvas->SetConstructing(true);
  simOverlayCanvas->GetTransform().SetParent(&screenScene->GetTransform(), false);
  auto& simOverlayRect = ui::RectTransform::Ensure(*simOverlayCanvas);
  ScreenCanvas(*simOverlayCanvas, 20);
  screen->SimOverlay = MakeOverlay("SimOverlay", &simOverlayRect, screen, transitions, true, playIcons,
                                   fullscreenIcons, overlayTitles);
  // A screen-stretched rectangle that sees every size change, whatever the view.
  auto* detector = simOverlayCanvas->AddComponent<Snippets::RectDimensionsChangeDetector>();
  screen->ResolutionDetector = detector;
  for (ui::Image* i : playIcons) screen->PlayIcons.push_back(i);
  for (ui::Image* i : fullscreenIcons) screen->FullscreenIcons.push_back(i);
  for (ui::Image* i : repeatIcons) screen->RepeatIcons.push_back(i);
  for (ui::Text* t : overlayTitles) screen->OverlayTitles.push_back(t);

  // The loading canvas above everything: black, a status line and a spinner.
  GameObject* loading = held("LoadingCanvas");
  auto& loadingRect = ui::RectTransform::Ensure(*loading);
  ScreenCanvas(*loading, 100);
  auto* group = loading->AddComponent<ui::CanvasGroup>();
  Picture(Fill("Black", &loadingRect, 0), "white", {0, 0, 0, 1});
  ui::Text& status = Caption(Place("LoadingText", &loadingRect, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -70}, {600, 40}), "",
                             22, kWhite);
  ui::RectTransform& spinnerRect = Place("LoadingSpinner", &loadingRect, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {64, 64});
  ui::Image& ring = Picture(spinnerRect, "ring", kWhite, ui::ImageType::Filled);
  ring.RaycastTarget = false;
  auto* spin = spinnerRect.GetGameObject().AddComponent<Snippets::LoadingIndicator>();
  spin->Fill = &ring;
  spinnerRect.GetGameObject().SetActive(false);

  transitions->ScreenScene = screenScene;
  transitions->TimeAttackScene = timeAttackScene;
  transitions->LoadingCanvas = group;
  transitions->LoadingIndicator = &spinnerRect.GetGameObject();
  transitions->ScreenManager = screen;
  transitions->LoadingText = &status;

  // The touch controls' pause button, moved into the simulation's touch controls below: a
  // player on a touchscreen alone pauses with it (the overlay then leads to the menu).
  GameObject* pauseHolder = held("PauseHolder");
  Gameplay::Controls::TouchButton& pause =
      IconTouchButton(ui::RectTransform::Ensure(*pauseHolder), "DesktopPauseButton", "pause", {0, -16}, {0.5f, 1});
  pause.GetGameObject().SetActive(false);
  screen->PauseTouchButton = &pause;

  for (GameObject* go : {transitionsObject, screenScene, timeAttackScene, loading, pauseHolder}) {
    go->SetActive(go == transitionsObject || go == loading);
    go->SetConstructing(false);
  }
  screenScene->SetActive(false);
  timeAttackScene->SetActive(false);
  nlohmann::json doc =
      engine::SceneFile::Write({loading, screenScene, timeAttackScene, transitionsObject, pauseHolder});
  for (GameObject* go : {transitionsObject, screenScene, timeAttackScene, loading, pauseHolder})
    engine::DestroyImmediate(go);
  engine::SceneManager::UnloadScene(scratch);

  // ---- Merged into the game's text ----
  const int64_t base = MaxId(game);
  ShiftIds(doc, base);
  const int64_t simId = MaxId(doc) + 1;

  // The simulation as one group that the desktop and time attack switch on; its objects
  // stay roots of their own.
  nlohmann::json members = nlohmann::json::array();
  std::set<int64_t> moved;
  for (const char* name : kSimulation) {
    nlohmann::json& o = NeedObject(objects, name);
    moved.insert(o["id"].get<int64_t>());
    members.push_back(Ref(o["id"].get<int64_t>()));
  }
  nlohmann::json sim = {{"active", false},
                        {"components", nlohmann::json::array({{{"enabled", true},
                                                               {"fields", {{"Members", members}}},
                                                               {"id", simId + 1},
                                                               {"type", "RootGroup"}}})},
                        {"id", simId}, {"layer", 0}, {"name", "SimScene"}, {"position", {0, 0, 0}},
                        {"rotation", {0, 0, 0, 1}}, {"scale", {1, 1, 1}}};
  nlohmann::json& simChildren = objects;
  // The desktop plays or pauses the simulation itself.
  nlohmann::json& taskManager = NeedObject(simChildren, "TaskManager");
  auto& tmComponents = taskManager["components"];
  tmComponents.erase(std::remove_if(tmComponents.begin(), tmComponents.end(),
                                    [](const nlohmann::json& c) { return c["type"] == "ScenePlayState"; }),
                     tmComponents.end());
  const int64_t taskManagerId = ComponentId(taskManager, "TaskManager");
  const int64_t cameraId = ComponentId(NeedObject(simChildren, "CameraRig"), "Camera", true);
  nlohmann::json& infoCanvas = NeedObject(simChildren, "InfoCanvas");
  const int64_t canvasId = ComponentId(infoCanvas, "Canvas");
  // Windowed, the info text is drawn into the simulation's picture.
  (*FindComponent(infoCanvas, "Canvas"))["fields"]["WorldCamera"] = Ref(cameraId);
  const int64_t mouseId = ComponentId(NeedObject(objects, "GamepadMouse"), "GamepadMouse");
  const int64_t touchId = NeedObject(simChildren, "TouchControls")["id"].get<int64_t>();
  // The controls page's button would cover the video player's title bar: in this scene the
  // simulation only runs on the desktop, so the button is hidden here (F1 still opens the page,
  // and a press of the button from elsewhere still does).
  if (nlohmann::json* controls = FindObject(NeedObject(simChildren, "ControlsCanvas")["children"], "ControlsButton"))
    (*controls)["components"].push_back({{"enabled", true},
                                         {"fields",
                                          {{"Alpha", 0}, {"BlocksRaycasts", false}, {"IgnoreParentGroups", false},
                                           {"Interactable", true}}},
                                         {"id", simId + 2},
                                         {"type", "CanvasGroup"}});

  nlohmann::json& docObjects = doc["objects"];
  // The pause button joins the touch controls' own (shown by the last device used).
  {
    auto holder = std::find_if(docObjects.begin(), docObjects.end(),
                               [](const nlohmann::json& o) { return o["name"] == "PauseHolder"; });
    if (holder == docObjects.end()) throw std::runtime_error("the pause button's holder was not written");
    nlohmann::json button = NeedObject((*holder)["children"], "DesktopPauseButton");
    docObjects.erase(holder);
    NeedObject(NeedObject(simChildren, "TouchControls")["children"], "Controls")["children"].push_back(button);
  }
  nlohmann::json& screenJson = NeedObject(docObjects, "ScreenScene");
  nlohmann::json& screenFields = (*FindComponent(screenJson, "GameScreenManager"))["fields"];
  screenFields["TaskManager"] = Ref(taskManagerId);
  screenFields["SimCamera"] = Ref(cameraId);
  screenFields["SimCanvas"] = Ref(canvasId);
  screenFields["Sim"] = Ref(simId);
  screenFields["MouseControl"] = Ref(mouseId);
  screenFields["TouchControls"] = Ref(touchId);
  nlohmann::json& transitionFields = (*FindComponent(NeedObject(docObjects, "Transitions"), "GameSceneTransitionManager"))["fields"];
  transitionFields["SimScene"] = Ref(simId);
  const int64_t transitionsRoot = NeedObject(docObjects, "Transitions")["id"].get<int64_t>();
  const int64_t transitionsId = ComponentId(NeedObject(docObjects, "Transitions"), "GameSceneTransitionManager");
  // The menu's root, when the scene has one: its New Game and save-slot rows start play
  // through the transitions.
  if (nlohmann::json* menu = FindObject(objects, "Menu")) {
    transitionFields["MenuScene1"] = Ref((*menu)["id"].get<int64_t>());
    int64_t standIn = -1;
    if (nlohmann::json* start = FindComponent(*menu, "MenuPlayStart")) {
      standIn = (*start)["id"].get<int64_t>();
      (*start)["fields"]["PlayObjects"] = nlohmann::json::array();
      (*start)["fields"]["MenuObjects"] = nlohmann::json::array();
    }
    std::function<void(nlohmann::json&)> retarget = [&](nlohmann::json& o) {
      for (auto& c : o["components"]) {
        if (c["type"] == "MenuSaveSelect") c["fields"]["Transitions"] = Ref(transitionsId);
        if (c["type"] == "Button" && c["fields"].contains("OnClick"))
          for (auto& call : c["fields"]["OnClick"])
            if (call["Target"].is_object() && call["Target"].value("ref", int64_t{-2}) == standIn)
              call["Target"] = Ref(transitionsId);
      }
      if (o.contains("children"))
        for (auto& child : o["children"]) retarget(child);
    };
    retarget(*menu);
  }
  const int64_t loadingRoot = NeedObject(docObjects, "LoadingCanvas")["id"].get<int64_t>();

  // Roots: the new ones before the scene's start-up object; the start-up switches on the
  // loading canvas and the transitions, no longer the simulation's own roots.
  auto setup = std::find_if(objects.begin(), objects.end(), [](const nlohmann::json& o) {
    for (const auto& c : o["components"])
      if (c["type"] == "SceneData") return true;
    return false;
  });
  if (setup == objects.end()) throw std::runtime_error("the scene Game has no SceneData");
  nlohmann::json& active = (*FindComponent(*setup, "SceneData"))["fields"]["ActiveRootObjects"];
  // The simulation wakes where its first object did (its objects wake and start as in
  // any scene; the transitions switch it off on the first frame).
  auto first = std::find_if(active.begin(), active.end(),
                            [&](const nlohmann::json& r) { return moved.count(r["ref"].get<int64_t>()) > 0; });
  const auto simAt = first - active.begin();
  active.erase(std::remove_if(active.begin(), active.end(),
                              [&](const nlohmann::json& r) { return moved.count(r["ref"].get<int64_t>()) > 0; }),
               active.end());
  active.insert(active.begin() + simAt, Ref(simId));
  active.push_back(Ref(loadingRoot));
  active.push_back(Ref(transitionsRoot));
  const size_t at = static_cast<size_t>(setup - objects.begin());
  nlohmann::json added = nlohmann::json::array({sim});
  for (auto& o : docObjects) added.push_back(o);
  objects.insert(objects.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
  return ReadableJson(game);
}

}  // namespace Varnholt::Strideon::Authoring
