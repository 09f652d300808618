/*
 * Loads small hand-written scenes and checks the order of their set-up: root objects are switched
 * on, the listed OnAwake calls run, then the OnStart calls, and over the next frames the clock
 * starts and the loading indicator is hidden. Probe components write their hooks into one shared
 * trace, which the tests compare whole, and note the frame of their first clock tick. The fixture
 * writes the scenes to a temporary assets root before each test, so LoadScene finds them by name.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/serial/Assets.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "game/core/Clock.h"
#include "game/core/MainThreadDispatcher.h"
#include "game/core/SceneData.h"
#include "game/core/SceneHandler.h"
#include "tests/game/core/CoreFixture.h"

using Varnholt::Strideon::SceneManagement::IOnAwake;
using Varnholt::Strideon::SceneManagement::IOnStart;
using Varnholt::Strideon::SceneManagement::SceneData;
using Varnholt::Strideon::SceneManagement::SceneHandler;
using Varnholt::Strideon::Systems::Clock;
using Varnholt::Utils::MainThreadDispatcher;

namespace {

// One list for all probes, since the tests compare order across components. It lives as long as
// the process, so SetUp empties it for each test.
std::vector<std::string>& Trace() {
  static std::vector<std::string> t;
  return t;
}

// Records its hooks; subscribes to the clock while enabled and notes the frame of its
// first clock event.
class SetupProbe : public engine::Component, public IOnAwake, public IOnStart {
 public:
  STRIDEON_COMPONENT_TYPE("TestSetupProbe")
  std::string Tag;
  bool ThrowOnStart = false;
  // -1 means no tick has arrived yet. It is not among the visited fields, so a scene can't set it.
  int64_t firstTickFrame = -1;

  void Visit(engine::FieldVisitor& v) override {
    v.Field("Tag", Tag);
    v.Field("ThrowOnStart", ThrowOnStart);
  }
  void OnEnable() override {
    Trace().push_back("enable " + Tag);
    Clock::OnUpdate.Add(this, &SetupProbe::Tick);
  }
  // Leaves no trace entry, so the expected lists need no lines for probes that are switched off or
  // unloaded.
  void OnDisable() override { Clock::OnUpdate.Remove(this, &SetupProbe::Tick); }
  void OnAwake() override { Trace().push_back("awake " + Tag); }
  void OnStart() override {
    Trace().push_back("start " + Tag);
    if (ThrowOnStart) throw std::runtime_error("start failed " + Tag);
  }
  void Tick() {
    if (firstTickFrame < 0) firstTickFrame = engine::Time::FrameCount();
  }
};

// Implements neither set-up interface.
class PlainProbe : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("TestPlainProbe")
};

}  // namespace

// The strings must match the type values in the scene texts below, which is how a load finds these
// classes.
STRIDEON_COMPONENT(SetupProbe, "TestSetupProbe");
STRIDEON_COMPONENT(PlainProbe, "TestPlainProbe");

namespace {

// World and Extra start inactive so their probes stay quiet until the set-up switches them on.
// Probe c sits on a child with no active flag of its own and is enabled along with World. OnAwake
// holds a null and a PlainProbe to be skipped; OnStart lists b twice and has c throw in the
// middle.
const char* kSetupScene = R"({ "objects": [
  { "id": 1, "name": "Loading", "active": false },
  { "id": 2, "name": "World", "active": false, "components": [
      { "type": "TestSetupProbe", "id": 21, "fields": { "Tag": "a" } },
      { "type": "TestSetupProbe", "id": 22, "fields": { "Tag": "b" } },
      { "type": "TestPlainProbe", "id": 23 } ],
    "children": [ { "id": 3, "name": "Child", "components": [
      { "type": "TestSetupProbe", "id": 31, "fields": { "Tag": "c", "ThrowOnStart": true } } ] } ] },
  { "id": 4, "name": "Extra", "active": false, "components": [
      { "type": "TestSetupProbe", "id": 41, "fields": { "Tag": "d" } } ] },
  { "id": 9, "name": "Setup", "components": [
      { "type": "SceneData", "fields": {
          "OnAwake": [ { "ref": 21 }, null, { "ref": 22 }, { "ref": 23 } ],
          "OnStart": [ { "ref": 21 }, { "ref": 23 }, { "ref": 31 }, { "ref": 22 }, { "ref": 22 } ],
          "ActiveRootObjects": [ { "ref": 2 }, { "ref": 4 } ],
          "LoadingIndicator": { "ref": 1 } } },
      { "type": "MainThreadDispatcher" } ] } ] })";

// Reuses ids of the first scene and has no OnAwake list, so its trace goes straight from enable to
// start.
const char* kSecondScene = R"({ "objects": [
  { "id": 1, "name": "Loading", "active": false },
  { "id": 2, "name": "World", "active": false, "components": [
      { "type": "TestSetupProbe", "id": 21, "fields": { "Tag": "e" } } ] },
  { "id": 9, "name": "Setup", "components": [
      { "type": "SceneData", "fields": {
          "OnStart": [ { "ref": 21 } ], "ActiveRootObjects": [ { "ref": 2 } ],
          "LoadingIndicator": { "ref": 1 } } },
      { "type": "MainThreadDispatcher" } ] } ] })";

// The null is the second entry, behind a valid one, so the error has to name index 1 and not
// merely the list.
const char* kEmptyEntryScene = R"({ "objects": [
  { "id": 2, "name": "World", "active": false },
  { "id": 9, "name": "Setup", "components": [
      { "type": "SceneData", "fields": { "ActiveRootObjects": [ { "ref": 2 }, null ] } },
      { "type": "MainThreadDispatcher" } ] } ] })";

class SceneSetupTest : public Varnholt::test::CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    Trace().clear();
    std::filesystem::create_directories(TempDir() / "scenes");
    engine::Assets::SetRoot(TempDir().string());
    Write("Setup", kSetupScene);
    Write("Second", kSecondScene);
    Write("EmptyEntry", kEmptyEntryScene);
  }
  // The name becomes the file stem: "Setup" lands in scenes/Setup.json under the root that SetUp
  // passes to Assets.
  void Write(const std::string& name, const char* text) {
    std::ofstream(TempDir() / "scenes" / (name + ".json")) << text;
  }
  // Counts instead of finding the first, so that a second handler or clock would show.
  static int CountNamed(const std::string& name) {
    int n = 0;
    for (auto& go : engine::SceneManager::AllObjects())
      if (go->Name() == name) ++n;
    return n;
  }
  // Searches inactive objects too, and returns null when no probe has the tag; the callers
  // dereference the result directly.
  static SetupProbe* Probe(const std::string& tag) {
    for (auto* p : engine::FindObjectsOfType<SetupProbe>(true))
      if (p->Tag == tag) return p;
    return nullptr;
  }
};

TEST_F(SceneSetupTest, ActivatesThenAwakesThenStartsThenStartsTheClockAndHidesLoadingAFrameLater) {
  engine::LogCapture log;
  engine::SceneManager::LoadScene("Setup");
  // Objects on (with their enable hooks) before any OnAwake, every OnAwake before any
  // OnStart; entries that are empty or lack the interface are skipped, a twice-listed
  // component is called twice, and a failing OnStart does not stop the others.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"enable a", "enable b", "enable c", "enable d", "awake a",
                                               "awake b", "start a", "start c", "start b", "start b"}));
  ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
  // rfind with position 0 can match only at the start, so this tests a prefix; the line break
  // shows that more text follows the message.
  EXPECT_EQ(log.Lines()[0].text.rfind("start failed c\n", 0), 0u);

  engine::GameObject* loading = engine::FindGameObject("Loading", true);
  ASSERT_NE(loading, nullptr);
  EXPECT_TRUE(loading->ActiveSelf());
  EXPECT_FALSE(Clock::RunUpdate);
  EXPECT_EQ(Clock::Instance(), nullptr);  // started through the dispatcher, not yet
  ASSERT_NE(SceneHandler::Instance(), nullptr);
  EXPECT_EQ(SceneHandler::Instance()->GetGameObject().GetScene(), engine::SceneManager::PersistentScene());
  EXPECT_EQ(SceneData::Instance()->GetGameObject().Name(), "Setup");

  // Counted from the load, frame 1 brings the clock up with the indicator still shown, frame 2
  // hides it, and frame 3 delivers the first tick to all four probes.
  Frames(1);
  ASSERT_NE(Clock::Instance(), nullptr);
  EXPECT_TRUE(Clock::RunUpdate);
  EXPECT_TRUE(loading->ActiveSelf());
  Frames(1);
  EXPECT_FALSE(loading->ActiveSelf());
  EXPECT_EQ(Probe("a")->firstTickFrame, -1);  // a new clock skips its first frame
  Frames(1);
  for (const char* tag : {"a", "b", "c", "d"}) EXPECT_EQ(Probe(tag)->firstTickFrame, 3) << tag;
}

TEST_F(SceneSetupTest, ASecondSceneReusesTheHandlerAndTheRunningClock) {
  engine::SceneManager::LoadScene("Setup");
  Frames(3);
  SceneHandler* handler = SceneHandler::Instance();
  Clock* clock = Clock::Instance();
  ASSERT_NE(clock, nullptr);
  Trace().clear();

  engine::SceneManager::LoadScene("Second");
  EXPECT_EQ(Trace(), (std::vector<std::string>{"enable e", "start e"}));
  EXPECT_FALSE(Clock::RunUpdate);  // paused for the set-up
  int64_t loadedAt = engine::Time::FrameCount();
  Frames(2);
  EXPECT_TRUE(Clock::RunUpdate);
  // The first load needed three frames to reach a tick; here the clock already exists and two are
  // enough.
  EXPECT_EQ(Probe("e")->firstTickFrame, loadedAt + 2);  // no skipped frame this time
  EXPECT_FALSE(engine::FindGameObject("Loading", true)->ActiveSelf());
  EXPECT_EQ(SceneHandler::Instance(), handler);
  EXPECT_EQ(Clock::Instance(), clock);
  EXPECT_EQ(CountNamed("SceneHandler"), 1);
  EXPECT_EQ(CountNamed("Clock"), 1);
}

TEST_F(SceneSetupTest, AnEmptyEntryInActiveRootObjectsFailsTheLoad) {
  try {
    engine::SceneManager::LoadScene("EmptyEntry");
    FAIL() << "the scene loaded";
  } catch (const engine::Error& e) {
    std::string what = e.what();
    EXPECT_NE(what.find("EmptyEntry.json"), std::string::npos) << what;
    EXPECT_NE(what.find("ActiveRootObjects'[1]"), std::string::npos) << what;
  }
  EXPECT_TRUE(Clock::RunUpdate);  // nothing was paused
  EXPECT_EQ(SceneHandler::Instance(), nullptr);
  EXPECT_EQ(CountNamed("World"), 0);
}

TEST_F(SceneSetupTest, AnObjectGoneBeforeTheSetUpIsReportedAndTheClockStillStarts) {
  auto* gone = engine::GameObject::Create("Gone");
  auto* keep = engine::GameObject::Create("Keep");
  gone->SetActive(false);
  keep->SetActive(false);
  auto* holder = engine::GameObject::Create("Holder");
  // Kept inactive while it is built, because switching it on runs the set-up, which must find both
  // components and the filled list.
  holder->SetActive(false);
  auto* data = holder->AddComponent<SceneData>();
  holder->AddComponent<MainThreadDispatcher>();
  data->ActiveRootObjects = {gone, keep};
  // Destroyed after it was listed, so entry 0 refers to an object that is gone. Unlike a null in
  // the scene file, this is logged and the set-up goes on to the next entry.
  engine::DestroyImmediate(gone);
  engine::LogCapture log;
  holder->SetActive(true);  // the awake hook runs the set-up
  EXPECT_TRUE(log.Contains("entry 0 of ActiveRootObjects is empty"));
  EXPECT_TRUE(keep->ActiveSelf());
  Frames(1);
  EXPECT_NE(Clock::Instance(), nullptr);
  EXPECT_TRUE(Clock::RunUpdate);
}

TEST_F(SceneSetupTest, TheGamesOwnScenesBringTheClockUp) {
  // Replaces the temporary root from SetUp, where no Game scene was written.
  engine::Assets::SetRoot("");
  // "Start" moves on to the intro by itself at once; the start scene's own
  // test (init_scene_test.cpp) follows it through Intro to Game.
  for (const char* name : {"Game"}) {
    SCOPED_TRACE(name);
    engine::SceneManager::LoadScene(name);
    EXPECT_FALSE(Clock::RunUpdate);
    Frames(2);
    EXPECT_TRUE(Clock::RunUpdate);
    EXPECT_TRUE(engine::FindGameObject(name) != nullptr);             // its root object is on
    EXPECT_FALSE(engine::FindGameObject("Loading", true)->ActiveSelf());  // shown, then hidden
    EXPECT_EQ(CountNamed("Clock"), 1);
    EXPECT_EQ(CountNamed("SceneHandler"), 1);
  }
}

TEST_F(SceneSetupTest, CheckListsTheLoadedActiveObjects) {
  auto* world = engine::GameObject::Create("World");
  auto* a = world->AddComponent<SetupProbe>();
  world->AddComponent<PlainProbe>();
  auto* off = engine::GameObject::Create("Off");
  off->SetActive(false);
  auto* holder = engine::GameObject::Create("Holder");
  holder->SetActive(false);
  auto* data = holder->AddComponent<SceneData>();
  holder->SetActive(true);
  SceneData::Check();
  // Only SetupProbe implements the interfaces, so each hook list has one entry. Off is left out as
  // inactive, and Holder is not listed either although it is active.
  ASSERT_EQ(data->OnAwake.size(), 1u);
  EXPECT_EQ(data->OnAwake[0].Get(), a);
  ASSERT_EQ(data->OnStart.size(), 1u);
  ASSERT_EQ(data->ActiveRootObjects.size(), 1u);
  EXPECT_EQ(data->ActiveRootObjects[0].Get(), world);
}

}  // namespace
