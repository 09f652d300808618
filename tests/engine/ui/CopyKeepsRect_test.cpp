// A copy of a live rect transform keeps its anchors, pivot, position and size.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace engine::test {
namespace {

class CopyKeepsRect : public EngineFixture {};

TEST_F(CopyKeepsRect, ACopyOfALiveRectKeepsItsPlacement) {
  ui::RectTransform& parent = ui::RectTransform::Create("Parent", nullptr);
  ui::RectTransform& child = ui::RectTransform::Create("Child", &parent);
  child.SetAnchors({0, 1}, {0, 1}, false);
  child.SetPivot({0, 1});
  child.SetAnchoredPosition({430, -56});
  child.SetSizeDelta({250, 44});
  engine::GameObject* copy = engine::Templates::Instantiate(parent.GetGameObject(), nullptr);
  ASSERT_NE(copy, nullptr);
  auto* c = dynamic_cast<ui::RectTransform*>(copy->GetTransform().Find("Child"));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->AnchoredPosition(), Vec2(430, -56));
  EXPECT_EQ(c->SizeDelta(), Vec2(250, 44));
  EXPECT_EQ(c->Pivot(), Vec2(0, 1));
}

// A move made on the transform itself after the anchored position was set is what a copy
// (and a written file) keeps, not the anchored position from before it.
TEST_F(CopyKeepsRect, AMoveMadeOnTheTransformIsWhatTheCopyKeeps) {
  ui::RectTransform& parent = ui::RectTransform::Create("Parent", nullptr);
  parent.SetSizeDelta({800, 600});
  ui::RectTransform& child = ui::RectTransform::Create("Child", &parent);
  child.SetSizeDelta({100, 50});
  child.SetAnchoredPosition({10, 20});
  child.SetLocalPosition({-150, 75, 0});
  const auto doc = engine::SceneFile::Write({&parent.GetGameObject()});
  engine::GameObject* copy = engine::Templates::Instantiate(parent.GetGameObject(), nullptr);
  auto* c = dynamic_cast<ui::RectTransform*>(copy->GetTransform().Find("Child"));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->AnchoredPosition(), Vec2(-150, 75));
  EXPECT_EQ(Vec2(c->LocalPosition()), Vec2(-150, 75));
  EXPECT_EQ(child.AnchoredPosition(), Vec2(-150, 75)) << "writing changes nothing the original shows";
  const auto& fields = doc["objects"][0]["children"][0]["components"][0]["fields"];
  EXPECT_EQ(fields["AnchoredPosition"], nlohmann::json({-150.0, 75.0})) << fields.dump();
}

}  // namespace
}  // namespace engine::test
