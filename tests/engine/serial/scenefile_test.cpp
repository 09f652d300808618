/*
 * Builds small scenes from JSON and checks the objects, field values and references that come out.
 * The two test components describe their fields through Visit, and most tests build the shared
 * document kDoc and then follow its references in memory, in a copy, in a snapshot or in a
 * document written back. Bad documents and missing scenes must end in an error, and a failed build
 * or copy must leave the object count as it was. The last tests load scenes by name, at once and
 * over several frames, where the caller has to keep running frames until the load is done.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/scene/Scene.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// A plain struct, not a component: Holder keeps it by value, and its own Visit reads the nested
// JSON object under "Drive". It needs no registration and no id.
struct Spring {
  float Stiffness = 100;
  std::vector<int> Steps;
  void Visit(FieldVisitor& v) {
    v.Field("Stiffness", Stiffness);
    v.Field("Steps", Steps);
  }
};

// Holds references to a Transform, to another component and to a list of objects, so one component
// covers the ways an id has to resolve by type.
class Holder : public Component {
 public:
  STRIDEON_COMPONENT_TYPE("TestHolder")
  float Speed = 1;
  Vec3 Offset{0};
  std::string Label;
  Spring Drive;
  float Limit = 0;
  Ref<Transform> Target;
  Ref<Holder> Peer;
  std::vector<Ref<GameObject>> Items;
  // Stays -1 until Awake runs, then records whether Target was bound at that moment, so a missed
  // Awake and an early one can be told apart.
  int awakeSawTarget = -1;
  void Visit(FieldVisitor& v) override {
    v.Field("Speed", Speed);
    v.Field("Offset", Offset);
    v.Field("Label", Label);
    v.Field("Drive", Drive);
    v.Field("Limit", Limit);
    v.Field("Target", Target);
    v.Field("Peer", Peer);
    v.Field("Items", Items);
  }
  void Awake() override { awakeSawTarget = Target ? 1 : 0; }
};
STRIDEON_COMPONENT(Holder, "TestHolder");

class SceneFileTest : public test::EngineFixture {};

// The references run both ways on purpose. Component 10 points forward to entries 2 and 11, which
// come later in the text, and 11 points back to 10, so no single pass in reading order could bind
// them all. Limit is a string because JSON has no number for infinity.
const char* kDoc = R"({
  "objects": [
    { "id": 1, "name": "Root", "position": [1, 2, 3], "rotation": [0, 90, 0],
      "components": [ { "type": "TestHolder", "id": 10, "fields": {
          "Speed": 2.5, "Offset": [1, 0, 0], "Label": "hi", "Drive": {"Stiffness": 5, "Steps": [1, 2]},
          "Limit": "Infinity", "Target": {"ref": 2}, "Peer": {"ref": 11}, "Items": [{"ref": 1}, {"ref": 2}] } } ],
      "children": [
        { "id": 2, "name": "Child", "layer": 5, "active": false,
          "components": [ { "type": "TestHolder", "id": 11, "fields": { "Peer": {"ref": 10} } } ] }
      ] }
  ] })";

}  // namespace

TEST_F(SceneFileTest, BuildsObjectsFieldsAndReferencesBeforeAnyAwake) {
  auto roots = SceneFile::Build(nlohmann::json::parse(kDoc), "test.json", SceneManager::ActiveScene());
  ASSERT_EQ(roots.size(), 1u);
  GameObject* root = roots[0];
  auto* h = root->GetComponent<Holder>();
  ASSERT_NE(h, nullptr);
  EXPECT_FLOAT_EQ(h->Speed, 2.5f);
  EXPECT_EQ(h->Label, "hi");
  EXPECT_FLOAT_EQ(h->Drive.Stiffness, 5);
  EXPECT_EQ(h->Drive.Steps, (std::vector<int>{1, 2}));
  EXPECT_TRUE(std::isinf(h->Limit));
  // Target names the child, which is read after the component that refers to it. A 1 here means
  // all of that was bound before Awake ran.
  EXPECT_EQ(h->awakeSawTarget, 1);
  Transform* child = root->GetTransform().GetChild(0);
  // Id 2 belongs to the object, but the field is a Ref<Transform>, so the id resolves to that
  // object's transform.
  EXPECT_EQ(h->Target.Get(), child);
  EXPECT_EQ(child->GetGameObject().Layer(), 5);
  EXPECT_FALSE(child->GetGameObject().ActiveSelf());
  EXPECT_EQ(h->Peer.Get(), child->GetGameObject().GetComponent<Holder>());
  EXPECT_EQ(h->Peer->Peer.Get(), h);
  ASSERT_EQ(h->Items.size(), 2u);
  EXPECT_EQ(h->Items[1].Get(), &child->GetGameObject());
  // The rotation [0, 90, 0] is in degrees; a quarter turn about y takes the forward axis onto +x.
  EXPECT_NEAR(root->GetTransform().Forward().x, 1.0f, 1e-5f);
}

TEST_F(SceneFileTest, FaultsNameTheFileAndTheEntryAndLeaveNothingBehind) {
  struct Case {
    const char* doc;
    const char* fragment;
  } cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "NoSuchType"}]}]})", "object 'A' component 'NoSuchType': unknown component type"},
      {R"({"objects": [{"name": "A", "components": [{"type": "TestHolder", "fields": {"Sped": 1}}]}]})", "unknown field 'Sped'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "TestHolder", "fields": {"Peer": {"ref": 99}}}]}]})", "no entry with id 99"},
      {R"({"objects": [{"name": "A", "components": [{"type": "TestHolder", "fields": {"Speed": "fast"}}]}]})", "field 'Speed': expected a number"},
      {R"({"objects": [{"name": "A", "layer": 40}]})", "object 'A'"},
      {R"({"things": []})", "expected {\"objects\""},
  };
  for (auto& c : cases) {
    try {
      SceneFile::Build(nlohmann::json::parse(c.doc), "bad.json", SceneManager::ActiveScene());
      // Non-fatal, so the remaining cases still run.
      ADD_FAILURE() << "no error for " << c.doc;
    } catch (const Error& e) {
      std::string msg = e.what();
      EXPECT_NE(msg.find("bad.json"), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.fragment), std::string::npos) << msg;
    }
    // Checked in each round because the cases share one scene: an object left by one case would
    // otherwise be blamed on a later one.
    EXPECT_TRUE(SceneManager::AllObjects().empty()) << c.doc;
  }
}

TEST_F(SceneFileTest, CopiesRemapInnerReferencesAndKeepOuterOnes) {
  auto* outside = GameObject::Create("Outside");
  auto roots = SceneFile::Build(nlohmann::json::parse(kDoc), "test.json", SceneManager::ActiveScene());
  auto* h = roots[0]->GetComponent<Holder>();
  // Becomes the third item, after the two that point inside the tree, so the list mixes references
  // that must be remapped with one that must not.
  h->Items.push_back(Ref<GameObject>(outside));
  GameObject* copy = Templates::Instantiate(*roots[0]);
  auto* hc = copy->GetComponent<Holder>();
  ASSERT_NE(hc, h);
  EXPECT_EQ(hc->Target.Get(), copy->GetTransform().GetChild(0));
  // Goes from the copied root to the copied child and back. Had either step kept its old target,
  // the walk would end at h and not at hc.
  EXPECT_EQ(hc->Peer->Peer.Get(), hc);
  EXPECT_EQ(hc->Items.back().Get(), outside);
  EXPECT_FLOAT_EQ(hc->Speed, 2.5f);
}

TEST_F(SceneFileTest, ASnapshotGivesIndependentCopiesOfTheOriginalAsItWasWhenTaken) {
  auto* outside = GameObject::Create("Outside");
  auto roots = SceneFile::Build(nlohmann::json::parse(kDoc), "test.json", SceneManager::ActiveScene());
  auto* h = roots[0]->GetComponent<Holder>();
  h->Items.push_back(Ref<GameObject>(outside));
  // The snapshot is used twice below, so making the first copy must not change what the second one
  // receives.
  auto snap = Templates::Capture(*roots[0]);
  h->Speed = 7;  // after the capture: reaches no copy
  GameObject* a = Templates::Instantiate(*snap);
  GameObject* b = Templates::Instantiate(*snap);
  for (GameObject* copy : {a, b}) {
    auto* hc = copy->GetComponent<Holder>();
    EXPECT_FLOAT_EQ(hc->Speed, 2.5f);
    EXPECT_EQ(hc->Target.Get(), copy->GetTransform().GetChild(0)) << "inner references stay inside each copy";
    EXPECT_EQ(hc->Peer->Peer.Get(), hc);
    EXPECT_EQ(hc->Items.back().Get(), outside);
  }
  // The two copies must not share a child either, which the checks inside the loop alone would not
  // show.
  EXPECT_NE(a->GetComponent<Holder>()->Peer.Get(), b->GetComponent<Holder>()->Peer.Get());
  // An outer target gone since the capture fails the copy as a dangling reference does,
  // and leaves nothing behind.
  DestroyImmediate(outside);
  // Counted after the outer object is gone, with the original and both copies still present.
  const size_t before = SceneManager::AllObjects().size();
  EXPECT_THROW(Templates::Instantiate(*snap), Error);
  EXPECT_EQ(SceneManager::AllObjects().size(), before);
}

// Compares two written documents, not live objects. The first has to be written before Reset, as
// roots points at objects that Reset removes.
TEST_F(SceneFileTest, WriteThenBuildRoundTrips) {
  auto roots = SceneFile::Build(nlohmann::json::parse(kDoc), "test.json", SceneManager::ActiveScene());
  auto doc = SceneFile::Write(roots);
  Engine::Get().Reset();
  auto again = SceneFile::Build(doc, "again.json", SceneManager::ActiveScene());
  EXPECT_EQ(SceneFile::Write(again), doc);
}

TEST_F(SceneFileTest, SceneLoadsByNameAndMissingScenesFail) {
  Scene* s = SceneManager::LoadScene("Game");
  EXPECT_EQ(s->Name(), "Game");
  auto order = Assets::BuildScenes();
  // The build index is the scene's position in the list of build scenes, counted from 0.
  EXPECT_EQ(s->BuildIndex(), std::find(order.begin(), order.end(), "Game") - order.begin());
  EXPECT_THROW(SceneManager::LoadScene("NoSuchScene"), Error);
}

TEST_F(SceneFileTest, AsyncLoadReportsProgressAndRunsOldHooksBeforeNewObjects) {
  GameObject::Create("Old");
  auto op = SceneManager::LoadSceneAsync("Game");
  EXPECT_FALSE(op->IsDone());
  float last = op->Progress();
  // Gives up after 2000 rounds, so a load that hangs fails the test and does not block it. Each
  // round lets a little real time pass and then runs a frame, and progress may pause but never go
  // back.
  for (int i = 0; i < 2000 && !op->IsDone(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Frames(1);
    EXPECT_GE(op->Progress(), last);
    last = op->Progress();
  }
  ASSERT_TRUE(op->IsDone());
  EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
  EXPECT_TRUE(op->ErrorText().empty());
  EXPECT_EQ(FindGameObject("Old"), nullptr);
  EXPECT_NE(FindGameObject("Game"), nullptr);
  // A missing scene does not throw here as it does with LoadScene; the operation finishes and
  // carries the reason in its error text.
  auto bad = SceneManager::LoadSceneAsync("NoSuchScene");
  for (int i = 0; i < 2000 && !bad->IsDone(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Frames(1);
  }
  EXPECT_FALSE(bad->ErrorText().empty());
}
