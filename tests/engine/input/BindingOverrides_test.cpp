// Binding overrides: applying, saving as JSON, loading, and what they change.
#include <nlohmann/json.hpp>

#include "tests/engine/input/InputFixture.h"

namespace engine::testing {
namespace {

class BindingOverrides : public InputFixture {
 public:
  void SetUp() override {
    InputFixture::SetUp();
    asset = InputActionAsset::FromJson(ReadInputTestFile("feet.json"));
    move = asset->FindAction("MoveLeftHorizontally", true);
  }
  std::unique_ptr<InputActionAsset> asset;
  // Points into the asset, which owns the action, so it is valid for as long as the asset is.
  InputAction* move = nullptr;
};

TEST_F(BindingOverrides, NoneSaveAsAnEmptyList) {
  EXPECT_EQ(asset->SaveBindingOverridesAsJson(), R"({"bindings":[]})");
}

TEST_F(BindingOverrides, RoundTripThroughJson) {
  move->ApplyBindingOverride(2, "<Keyboard>/i");                          // composite part "up"
  asset->FindAction("SingleButtonStep")->ApplyBindingOverride(1, "<Keyboard>/space");
  asset->FindAction("MoveLeftVertically")->ApplyBindingOverride(0, "");  // unbound on purpose
  std::string saved = asset->SaveBindingOverridesAsJson();

  auto list = nlohmann::json::parse(saved)["bindings"];
  // Each override is an entry of its own, including the one on a single part of a composite.
  ASSERT_EQ(list.size(), 3u);
  // An entry finds its binding by action path and binding id, not by index.
  EXPECT_EQ(list[0], nlohmann::json({{"action", "Feet/MoveLeftHorizontally"},
                                     {"id", "591f0988-e98d-47b4-805a-142a66d94bf8"},
                                     {"path", "<Keyboard>/i"},
                                     {"interactions", ""},
                                     {"processors", ""}}));

  auto fresh = InputActionAsset::FromJson(ReadInputTestFile("feet.json"));
  fresh->LoadBindingOverridesFromJson(saved);
  // Saving the loaded asset must reproduce the text exactly, which covers the entries not compared
  // field by field above.
  EXPECT_EQ(fresh->SaveBindingOverridesAsJson(), saved);
  InputAction& freshMove = *fresh->FindAction("MoveLeftHorizontally");
  EXPECT_EQ(freshMove.Binding(2).EffectivePath(), "<Keyboard>/i");
  EXPECT_EQ(freshMove.Binding(2).path, "<Keyboard>/w");  // the stored path stays
  // Dereferencing relies on the override being present after the load.
  EXPECT_EQ(*fresh->FindAction("MoveLeftVertically")->Binding(0).overridePath, "");

  // The override drives the action; the old key does not.
  freshMove.Enable();
  Update();
  Key("w", true);
  Update();
  EXPECT_EQ(freshMove.ReadValue<Vec2>(), Vec2(0.0f));
  Key("i", true);
  Update();
  EXPECT_EQ(freshMove.ReadValue<Vec2>(), Vec2(0.0f, 1.0f));
}

TEST_F(BindingOverrides, LoadingRemovesOverridesTheJsonDoesNotList) {
  move->ApplyBindingOverride(0, "<Gamepad>/rightStick");
  asset->LoadBindingOverridesFromJson(
      R"({"bindings":[{"action":"Feet/MoveLeftHorizontally","id":"060e5c82-c3b7-4892-838b-96daefc0addf","path":"<Keyboard>/rightArrow","interactions":"","processors":""}]})");
  // The id in the text belongs to binding 5, the "right" part. Binding 0 is not listed, so its
  // earlier override is dropped by default.
  EXPECT_FALSE(move->Binding(0).overridePath.has_value());
  EXPECT_EQ(move->Binding(5).EffectivePath(), "<Keyboard>/rightArrow");
}

TEST_F(BindingOverrides, LoadingWithoutRemovingKeepsTheOthers) {
  move->ApplyBindingOverride(0, "<Gamepad>/rightStick");
  asset->LoadBindingOverridesFromJson(R"({"bindings":[]})", /*removeExisting=*/false);
  EXPECT_EQ(move->Binding(0).EffectivePath(), "<Gamepad>/rightStick");
}

TEST_F(BindingOverrides, UnknownIdsAreSkipped) {
  asset->LoadBindingOverridesFromJson(
      R"({"bindings":[{"action":"Feet/Gone","id":"no-such-id","path":"<Keyboard>/x"}]})");
  // An entry whose id matches no binding is passed over without an exception, and nothing of it is
  // saved again.
  EXPECT_EQ(asset->SaveBindingOverridesAsJson(), R"({"bindings":[]})");
}

TEST_F(BindingOverrides, MalformedTextChangesNothing) {
  // This override shows whether a failed load did damage. Loading normally removes existing
  // overrides, so the text must be checked in full before the first one is touched. The last bad
  // text is valid JSON whose id is a number.
  move->ApplyBindingOverride(0, "<Gamepad>/rightStick");
  for (const char* bad : {"{\"bindings\": [", "[]", R"({"bindings": 3})", R"({"bindings":[{"id":1}]})"})
    EXPECT_THROW(asset->LoadBindingOverridesFromJson(bad), InputAssetError) << bad;
  EXPECT_EQ(move->Binding(0).EffectivePath(), "<Gamepad>/rightStick");
}

TEST_F(BindingOverrides, RebindingAHeldControlAwaySettlesTheAction) {
  move->Enable();
  Update();
  Key("w", true);
  Update();
  ASSERT_TRUE(move->InProgress());
  move->ApplyBindingOverride(2, "<Keyboard>/i");
  // No update runs between the override and this check: rebinding re-evaluates the action at once,
  // and w no longer drives it.
  EXPECT_FALSE(move->InProgress());
  move->RemoveBindingOverride(2);
  // The key was held throughout, so restoring its binding puts the action back in progress without
  // a new event.
  EXPECT_TRUE(move->InProgress());
}

TEST_F(BindingOverrides, ErasingACompositeTakesItsParts) {
  move->Enable();
  Update();
  Key("w", true);
  Update();
  PhaseLog log(*move);
  // Erasing the composite at index 1 also takes its four parts, so one of six bindings is left.
  // The held w came from a part, hence the cancel.
  move->EraseBinding(1);
  EXPECT_EQ(log.Take(), std::vector<std::string>{"canceled 0.00,0.00"});
  ASSERT_EQ(move->BindingCount(), 1);
  EXPECT_EQ(move->Binding(0).path, "<Gamepad>/leftStick");
  // The other action keeps its six bindings, so the erase did not spill over within the map.
  EXPECT_EQ(asset->FindAction("MoveRightHorizontally")->BindingCount(), 6);
  Key("d", true);
  Update();
  EXPECT_TRUE(log.Take().empty());
  // Erased bindings are not overrides: the saved text does not mention them.
  EXPECT_EQ(asset->SaveBindingOverridesAsJson(), R"({"bindings":[]})");
}

}  // namespace
}  // namespace engine::testing
