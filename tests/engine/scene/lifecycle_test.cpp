#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

std::vector<std::string> journal;

class Probe : public Component {
 public:
  std::string tag = "p";
  bool throwInAwake = false;
  void Awake() override {
    journal.push_back(tag + ".Awake");
    if (throwInAwake) throw std::runtime_error("awake failed");
  }
  void OnEnable() override { journal.push_back(tag + ".OnEnable"); }
  void Start() override { journal.push_back(tag + ".Start"); }
  void Update() override { journal.push_back(tag + ".Update"); }
  void OnDisable() override { journal.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { journal.push_back(tag + ".OnDestroy"); }
};

class LifecycleTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    journal.clear();
  }
};

}  // namespace

TEST_F(LifecycleTest, AddingToAnActiveObjectRunsAwakeAndEnableAtOnceThenStartBeforeUpdate) {
  auto* go = GameObject::Create("A");
  go->AddComponent<Probe>();
  EXPECT_EQ(journal, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  Frames(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectsWaitUntilActivated) {
  auto* parent = GameObject::Create("Parent");
  parent->SetActive(false);
  auto* child = GameObject::Create("Child");
  child->GetTransform().SetParent(&parent->GetTransform());
  child->AddComponent<Probe>();
  Frames(1);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(child->ActiveInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  parent->SetActive(false);
  EXPECT_EQ(journal.back(), "p.OnDisable");
}

TEST_F(LifecycleTest, DeferredDestructionHappensAtTheEndOfTheFrame) {
  auto* go = GameObject::Create("A");
  auto* p = go->AddComponent<Probe>();
  Ref<Probe> ref(p);
  Ref<GameObject> goRef(go);
  Frames(1);
  journal.clear();
  Destroy(go);
  EXPECT_TRUE(ref);  // still there until the frame ends
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(goRef);
  // It still updates in the frame it is destroyed in.
  EXPECT_EQ(journal, (std::vector<std::string>{"p.Update", "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(LifecycleTest, ImmediateDestructionEmptiesHandlesAtOnce) {
  auto* go = GameObject::Create("A");
  auto* child = GameObject::Create("B");
  child->GetTransform().SetParent(&go->GetTransform());
  Ref<Probe> ref(child->AddComponent<Probe>());
  DestroyImmediate(go);
  EXPECT_FALSE(ref);
  EXPECT_EQ(journal.back(), "p.OnDestroy");
}

TEST_F(LifecycleTest, AThrowingHookIsLoggedAndTheFrameGoesOn) {
  auto* go = GameObject::Create("A");
  LogCapture log;
  auto* bad = go->AddComponent<Probe>();
  (void)bad;
  auto* bad2 = GameObject::Create("B")->AddComponent<Probe>();
  bad2->tag = "q";
  Frames(1);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  auto* thrower = GameObject::Create("C");
  thrower->SetActive(false);
  auto* t = thrower->AddComponent<Probe>();
  t->throwInAwake = true;
  t->tag = "t";
  thrower->SetActive(true);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("awake failed"));
  Frames(1);
  // The failed awake does not stop its enable hook nor anyone's update.
  EXPECT_NE(std::find(journal.begin(), journal.end(), "t.OnEnable"), journal.end());
  EXPECT_EQ(journal.back(), "t.Update");
}

TEST_F(LifecycleTest, FindByTypeIncludesInactiveObjectsOnRequest) {
  auto* a = GameObject::Create("A");
  a->AddComponent<Probe>();
  auto* b = GameObject::Create("B");
  b->AddComponent<Probe>();
  b->SetActive(false);
  EXPECT_EQ(FindObjectsOfType<Probe>().size(), 1u);
  EXPECT_EQ(FindObjectsOfType<Probe>(true).size(), 2u);
}

TEST_F(LifecycleTest, PersistentObjectsSurviveASceneLoad) {
  auto* keep = GameObject::Create("Keep");
  DontDestroyOnLoad(keep);
  auto* drop = GameObject::Create("Drop");
  Ref<GameObject> k(keep), d(drop);
  SceneManager::LoadScene("Game");
  EXPECT_TRUE(k);
  EXPECT_FALSE(d);
}

namespace {
// Writes down what its object reads as inside OnDisable.
class ActiveReader : public Component {
 public:
  bool self = true, inHierarchy = true, childInHierarchy = true;
  GameObject* child = nullptr;
  void OnDisable() override {
    self = GetGameObject().ActiveSelf();
    inHierarchy = GetGameObject().ActiveInHierarchy();
    if (child) childInHierarchy = child->ActiveInHierarchy();
  }
};
}  // namespace

// Switched off by SetActive(false), the object already reads as off in its disable hooks,
// its own and its children's; switched off through a parent, it keeps its own switch.
TEST_F(LifecycleTest, DisableHooksReadTheObjectAsAlreadyOff) {
  auto* parent = GameObject::Create("Parent");
  auto* go = GameObject::Create("A");
  go->GetTransform().SetParent(&parent->GetTransform());
  auto* child = GameObject::Create("Child");
  child->GetTransform().SetParent(&go->GetTransform());
  auto* own = go->AddComponent<ActiveReader>();
  own->child = child;
  auto* below = child->AddComponent<ActiveReader>();
  go->SetActive(false);
  EXPECT_FALSE(own->self);
  EXPECT_FALSE(own->inHierarchy);
  EXPECT_FALSE(own->childInHierarchy);
  EXPECT_TRUE(below->self);
  EXPECT_FALSE(below->inHierarchy);

  go->SetActive(true);
  parent->SetActive(false);
  EXPECT_TRUE(own->self);
  EXPECT_FALSE(own->inHierarchy);
}

namespace {

class LateOnly : public Component {
 public:
  void LateUpdate() override { journal.push_back("late.LateUpdate"); }
};
class FixedBase : public Component {
 public:
  void FixedUpdate() override { journal.push_back("leaf.FixedUpdate"); }
};
class Leaf : public FixedBase {
 public:
  void Update() override { journal.push_back("leaf.Update"); }
};

}  // namespace

// The runtime passes over the hooks a type leaves empty; a hook a type has, its own or
// its base's, runs every frame in the components' order.
TEST_F(LifecycleTest, EveryHookATypeHasRunsEachFrameBesideTypesWithout) {
  auto* go = GameObject::Create("A");
  go->AddComponent<LateOnly>();
  go->AddComponent<Probe>()->tag = "probe";
  go->AddComponent<Leaf>();
  journal.clear();
  for (int frame = 0; frame < 3; ++frame) {
    Frames(1, 0.02f);
    const std::vector<std::string> expected =
        frame == 0 ? std::vector<std::string>{"probe.Start", "leaf.FixedUpdate", "probe.Update", "leaf.Update",
                                              "late.LateUpdate"}
                   : std::vector<std::string>{"leaf.FixedUpdate", "probe.Update", "leaf.Update", "late.LateUpdate"};
    EXPECT_EQ(journal, expected) << "frame " << frame;
    journal.clear();
  }
}

namespace {

// In its disable hook, switches another object off or moves it under a switched-off holder
// (a manager hiding what it shows as it goes off itself).
class HidesOnDisable : public Component {
 public:
  enum class How { SwitchOff, MoveUnderOffHolder };
  Ref<GameObject> target;
  Ref<GameObject> holder;
  How how = How::SwitchOff;
  void OnDisable() override {
    GameObject* t = target.Get();
    if (!t) return;
    if (how == How::SwitchOff)
      t->SetActive(false);
    else
      t->GetTransform().SetParent(&holder->GetTransform());
  }
};

}  // namespace

// A child that a disable hook of its parent switches off, or moves under an object that is
// off, while the parent goes off: the parent's pass passes over it, yet its components hear
// their disable hook once, and their enable hook when it comes back on; destroyed after,
// they heard their disable hook before their destroy hook.
TEST_F(LifecycleTest, AChildHiddenByItsParentsDisableHookStillGoesOff) {
  struct Case {
    const char* name;
    HidesOnDisable::How how;
    bool destroy;
  };
  for (const Case& c : {Case{"switched off", HidesOnDisable::How::SwitchOff, false},
                        Case{"moved under an object that is off", HidesOnDisable::How::MoveUnderOffHolder, false},
                        Case{"switched off as the parent is destroyed", HidesOnDisable::How::SwitchOff, true},
                        Case{"moved as the parent is destroyed", HidesOnDisable::How::MoveUnderOffHolder, true}}) {
    SCOPED_TRACE(c.name);
    journal.clear();
    auto* holder = GameObject::Create("Holder");
    holder->SetActive(false);
    auto* parent = GameObject::Create("Parent");
    auto* child = GameObject::Create("Child");
    child->GetTransform().SetParent(&parent->GetTransform());
    auto* probe = child->AddComponent<Probe>();
    probe->tag = "child";
    auto* hides = parent->AddComponent<HidesOnDisable>();
    hides->target = Ref<GameObject>(child);
    hides->holder = Ref<GameObject>(holder);
    hides->how = c.how;
    journal.clear();

    if (c.destroy) {
      parent->SetActive(false);
      DestroyImmediate(parent);
      if (c.how == HidesOnDisable::How::MoveUnderOffHolder) DestroyImmediate(holder);
      EXPECT_EQ(journal, (std::vector<std::string>{"child.OnDisable", "child.OnDestroy"}));
    } else {
      parent->SetActive(false);
      EXPECT_EQ(journal, (std::vector<std::string>{"child.OnDisable"}));
      EXPECT_FALSE(probe->IsActiveAndEnabled());
      journal.clear();
      parent->SetActive(true);
      if (c.how == HidesOnDisable::How::SwitchOff)
        child->SetActive(true);
      else
        child->GetTransform().SetParent(&parent->GetTransform());
      EXPECT_EQ(journal, (std::vector<std::string>{"child.OnEnable"}));
      EXPECT_TRUE(probe->IsActiveAndEnabled());
      DestroyImmediate(parent);
      DestroyImmediate(holder);
    }
  }
}

namespace {

class Ticker : public Component {
 public:
  std::string tag;
  void Update() override { journal.push_back(tag); }
};

}  // namespace

// The update pass keeps its list of components from frame to frame: every change
// between two frames shows in the next one, in the components' creation order.
TEST_F(LifecycleTest, TheUpdatePassSeesEveryChangeBetweenFrames) {
  auto* first = GameObject::Create("First");
  Ticker* a = first->AddComponent<Ticker>();
  a->tag = "a";
  auto* second = GameObject::Create("Second");
  second->AddComponent<Ticker>()->tag = "b";
  Ticker* c = nullptr;
  GameObject* third = nullptr;
  struct Change {
    const char* what;
    std::function<void()> make;
    std::vector<std::string> next;
  };
  const std::vector<Change> changes = {
      {"nothing", [] {}, {"a", "b"}},
      {"a component added to the first object", [&] { (c = first->AddComponent<Ticker>())->tag = "c"; }, {"a", "c", "b"}},
      {"a disabled", [&] { a->SetEnabled(false); }, {"c", "b"}},
      {"a enabled again", [&] { a->SetEnabled(true); }, {"a", "c", "b"}},
      {"the second object switched off", [&] { second->SetActive(false); }, {"a", "c"}},
      {"an object created", [&] { (third = GameObject::Create("Third"))->AddComponent<Ticker>()->tag = "d"; }, {"a", "c", "d"}},
      {"the second object switched on", [&] { second->SetActive(true); }, {"a", "c", "b", "d"}},
      {"c removed", [&] { first->RemoveComponent(c); }, {"a", "b", "d"}},
      {"the third object destroyed", [&] { DestroyImmediate(third); }, {"a", "b"}},
  };
  Frames(1);
  journal.clear();
  for (const Change& change : changes) {
    change.make();
    Frames(1);
    EXPECT_EQ(journal, change.next) << change.what;
    journal.clear();
  }
}
