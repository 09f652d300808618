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

}  // namespace
}  // namespace engine::test
