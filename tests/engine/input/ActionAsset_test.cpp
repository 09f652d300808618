// Loading action assets from JSON, lookups, and malformed text.
#include "engine/core/Log.h"
#include "tests/engine/input/InputFixture.h"

namespace engine::testing {
namespace {

// Parses the asset afresh for each test, so enabling or destroying it in one test cannot affect
// another.
class ActionAsset : public InputFixture {
 public:
  void SetUp() override {
    InputFixture::SetUp();
    asset = InputActionAsset::FromJson(ReadInputTestFile("feet.json"));
  }
  std::unique_ptr<InputActionAsset> asset;
};

TEST_F(ActionAsset, LoadsMapsActionsBindingsAndSchemes) {
  ASSERT_EQ(asset->Maps().size(), 1u);
  const InputActionMap& feet = *asset->Maps()[0];
  EXPECT_EQ(feet.Name(), "Feet");
  EXPECT_EQ(feet.Id(), "5edef225-8724-4880-b08c-be4471bca9e4");
  EXPECT_EQ(feet.Actions().size(), 5u);
  EXPECT_EQ(feet.Bindings().size(), 19u);
  EXPECT_FALSE(feet.Enabled());

  // Passing true makes a failed lookup throw std::out_of_range instead of returning null, so the
  // result can be dereferenced directly.
  InputAction& move = *asset->FindAction("MoveLeftHorizontally", true);
  EXPECT_EQ(move.Type(), InputActionType::Value);
  EXPECT_EQ(move.ExpectedControlType(), "Vector2");
  EXPECT_TRUE(move.WantsInitialStateCheck());
  // The six bindings are the stick at 0, the composite itself at 1 and its parts at 2 to 5. The
  // asserted count guards the indexing below.
  ASSERT_EQ(move.BindingCount(), 6);
  EXPECT_EQ(move.Binding(0).path, "<Gamepad>/leftStick");
  EXPECT_TRUE(move.Binding(1).isComposite);
  const char* parts[] = {"up", "down", "left", "right"};
  for (int k = 0; k < 4; ++k) {
    EXPECT_TRUE(move.Binding(2 + k).isPartOfComposite);
    EXPECT_EQ(move.Binding(2 + k).name, parts[k]);
  }
  EXPECT_EQ(move.Binding(2).id, "591f0988-e98d-47b4-805a-142a66d94bf8");
  EXPECT_FALSE(asset->FindAction("SingleButtonStep", true)->WantsInitialStateCheck());

  ASSERT_EQ(asset->ControlSchemes().size(), 2u);
  EXPECT_EQ(asset->ControlSchemes()[1].name, "Keyboard & Mouse");
  EXPECT_TRUE(asset->ControlSchemes()[1].devices[1].isOptional);
}

TEST_F(ActionAsset, LookupsByNameIdAndMapPathFindTheSameAction) {
  InputAction* byName = asset->FindAction("MoveLeftHorizontally");
  EXPECT_EQ(asset->FindAction("Feet/MoveLeftHorizontally"), byName);
  // A string that is an action's id is accepted in the same parameter as a name or a "Map/Action"
  // path.
  EXPECT_EQ(asset->FindAction("048a0ad8-802b-4b91-8030-81e516acb000"), byName);
  // Names match without regard to case.
  EXPECT_EQ(asset->FindActionMap("Feet")->FindAction("moveleftHORIZONTALLY"), byName);
  EXPECT_EQ(asset->FindAction("Jump"), nullptr);
  EXPECT_THROW(asset->FindAction("Jump", true), std::out_of_range);
  EXPECT_THROW(asset->FindActionMap("Hands", true), std::out_of_range);
}

TEST_F(ActionAsset, FindBindingByMask) {
  InputAction* action = nullptr;
  InputBinding mask;
  mask.path = "<Keyboard>/rightShift";
  // The return value is the binding's index within its action, not within the map; the action
  // comes back through the second argument.
  EXPECT_EQ(asset->FindBinding(mask, action), 1);
  EXPECT_EQ(action, asset->FindAction("MoveRightVertically"));
  // Starting from a blank mask drops the earlier path, which would otherwise still be part of the
  // search.
  mask = InputBinding{};
  mask.id = "952a82f3-86a7-4919-8fa6-0d558346b7bd";
  EXPECT_EQ(asset->FindBinding(mask, action), 2);
  mask = InputBinding{};
  mask.path = "<Keyboard>/x";
  EXPECT_EQ(asset->FindBinding(mask, action), -1);
  // A miss also clears the output pointer, so the action found by the previous search does not
  // linger in it.
  EXPECT_EQ(action, nullptr);
}

TEST_F(ActionAsset, JsonRoundTripKeepsEverything) {
  // Equal texts alone would not reveal a field that ToJson leaves out both times. The loop below
  // therefore compares ids and groups with the asset that was read from the file.
  auto again = InputActionAsset::FromJson(asset->ToJson());
  EXPECT_EQ(again->ToJson(), asset->ToJson());
  ASSERT_EQ(again->Bindings().size(), asset->Bindings().size());
  for (size_t i = 0; i < asset->Bindings().size(); ++i) {
    EXPECT_EQ(again->Bindings()[i].id, asset->Bindings()[i].id);
    EXPECT_EQ(again->Bindings()[i].groups, asset->Bindings()[i].groups);
  }
}

TEST_F(ActionAsset, DestroyingAnEnabledAssetLeavesNoActionBehind) {
  asset->Enable();
  // The asset is destroyed while enabled and without Disable(), so its destructor has to
  // unregister the actions before the key event below is processed.
  asset.reset();
  Key("w", true);
  Update();  // would touch a destroyed action if it stayed registered
  SUCCEED();
}

// An interaction string does not make loading fail: it stays on the binding and a message naming
// it goes to the log.
TEST_F(ActionAsset, InteractionsAndProcessorsAreKeptButReported) {
  LogCapture log;
  auto a = InputActionAsset::FromJson(
      R"({"maps":[{"name":"M","actions":[{"name":"A","type":"Button"}],
         "bindings":[{"path":"<Keyboard>/w","action":"A","interactions":"hold"}]}]})");
  EXPECT_EQ(a->FindAction("A")->Binding(0).interactions, "hold");
  EXPECT_TRUE(log.Contains("interactions \"hold\""));
}

// One malformed text, with the name that becomes the suffix of its test.
struct BadAsset {
  const char* name;
  const char* text;
};
// The first two texts fail at the outermost level: one is cut off and the other is an array. The
// others are well-formed objects whose content is rejected, such as a binding that names action B
// in a map that has just A.
const BadAsset kBadAssets[] = {
    {"NotJson", "{\"maps\": ["},
    {"NotAnObject", "[1, 2]"},
    {"UnknownActionType",
     R"({"maps":[{"name":"M","actions":[{"name":"A","type":"Hold"}],"bindings":[]}]})"},
    {"PartWithoutComposite",
     R"({"maps":[{"name":"M","actions":[{"name":"A","type":"Value"}],
        "bindings":[{"path":"<Keyboard>/w","action":"A","name":"up","isPartOfComposite":true}]}]})"},
    {"UnknownComposite",
     R"({"maps":[{"name":"M","actions":[{"name":"A","type":"Value"}],
        "bindings":[{"path":"3DVector","action":"A","isComposite":true}]}]})"},
    {"BindingForUnknownAction",
     R"({"maps":[{"name":"M","actions":[{"name":"A"}],"bindings":[{"path":"<Keyboard>/w","action":"B"}]}]})"},
    {"DuplicateAction",
     R"({"maps":[{"name":"M","actions":[{"name":"A"},{"name":"A"}],"bindings":[]}]})"},
    {"PathNotAString",
     R"({"maps":[{"name":"M","actions":[{"name":"A"}],"bindings":[{"path":5,"action":"A"}]}]})"},
    {"MapWithoutName", R"({"maps":[{"actions":[]}]})"},
};

// Derives from the plain gtest base instead of InputFixture, because parsing is expected to throw
// before any device matters.
class BadAssets : public ::testing::TestWithParam<BadAsset> {};

TEST_P(BadAssets, AreRejected) {
  EXPECT_THROW(InputActionAsset::FromJson(GetParam().text), InputAssetError);
}

// The lambda names each test after its case. gtest requires these names to be unique and made of
// letters, digits and underscores, so new cases must keep to that.
INSTANTIATE_TEST_SUITE_P(Input, BadAssets, ::testing::ValuesIn(kBadAssets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::testing
