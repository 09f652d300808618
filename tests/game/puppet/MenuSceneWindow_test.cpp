// The Menu scene in a real window (SDL's offscreen driver, Mesa's software rasteriser): after
// 30 s of walking the menu camera has kept up, and the puppet is in the middle third.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "tests/support/WindowFixture.h"

namespace {

class MenuSceneWindowTest : public engine::test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    OpenWindow(640, 360);
  }
};

TEST_F(MenuSceneWindowTest, AfterHalfAMinuteOfWalkingThePuppetIsInTheMiddleThird) {
  engine::SceneManager::LoadScene("Menu");
  Frames(900, 1.0f / 30.0f);  // 30 s, two physics steps a frame
  engine::Image with = Shot("menu_scene_30s.png", 1);
  // The same view without the puppet: the pixels it covered change.
  for (auto& go : engine::SceneManager::AllObjects())
    if (go->Name() == "Puppet" && !go->GetTransform().Parent()) go->SetActive(false);
  engine::Image without = Shot("menu_scene_30s_empty.png", 1);
  ASSERT_EQ(with.Width(), without.Width());
  int inside = 0, outside = 0;
  for (int y = 0; y < with.Height(); ++y)
    for (int x = 0; x < with.Width(); ++x) {
      auto a = with.At(x, y), b = without.At(x, y);
      // The puppet against sky or floor, not the faint shading the shadow's fit changes.
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 120) continue;
      (x >= with.Width() / 3 && x < 2 * with.Width() / 3 ? inside : outside)++;
    }
  EXPECT_GT(inside, with.Width() * with.Height() / 120);
  EXPECT_GT(inside, outside);
}

}  // namespace
