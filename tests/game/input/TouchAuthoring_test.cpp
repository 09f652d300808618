// The committed touch templates and lab scene are what build/author_touch makes, and the
// lab labels each control with what it gives.
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/serial/Assets.h"
#include "game/core/Clock.h"
#include "game/input/TouchLabReadout.h"
#include "game/input/authoring/TouchAuthoring.h"
#include "tests/game/input/TouchFixture.h"

namespace Varnholt::Strideon::Gameplay::Controls::testing {
namespace {

class TouchAuthoringTest : public TouchFixture {
 protected:
  // The clock is static and outlives the scene, so it is reset here as well as before the lab
  // loads. Otherwise its state would carry over into the next test.
  void TearDown() override {
    TouchFixture::TearDown();
    Systems::Clock::ResetForTests();
  }
};

TEST_F(TouchAuthoringTest, CommittedFilesAreUpToDate) {
  // The authoring functions return text without a final newline, while the committed files end
  // with one, hence the added "\n" in the comparison.
  for (const auto& [name, text] : Authoring::AuthorTouchTemplates())
    EXPECT_EQ(text + "\n", engine::Assets::ReadText(engine::Assets::TemplatePath(name)))
        << name << ": run build/author_touch and commit its output";
  EXPECT_EQ(Authoring::AuthorTouchLab() + "\n", engine::Assets::ReadText(engine::Assets::ScenePath("TouchLab")))
      << "run build/author_touch and commit its output";
}

TEST_F(TouchAuthoringTest, TheLabShowsEachJoysticksOutput) {
  // Removes the fixture's own canvas at once, which leaves the lab scene's controls to take the
  // finger.
  engine::DestroyImmediate(&canvasRect->GetGameObject());
  Systems::Clock::ResetForTests();
  engine::SceneManager::LoadScene("TouchLab");
  Frames(2);
  auto* readout = engine::FindObjectOfType<TouchLabReadout>();
  ASSERT_NE(readout, nullptr);
  EXPECT_EQ(readout->CircularText->GetText(), "Circular\n0.00, 0.00, 0.00");
  // A finger on the circular pad's right edge.
  auto c = static_cast<engine::ui::RectTransform&>(readout->Circular->GetTransform()).WorldCorners();
  // Corners 0 and 2 are diagonally opposite, so this is the right edge at half height: full
  // deflection in x and none in y, read out as 1.00, 0.00, 0.00.
  Down(1, {c[2].x, (c[0].y + c[2].y) / 2});
  Frames(1);
  EXPECT_EQ(readout->CircularText->GetText(), "Circular (held)\n1.00, 0.00, 0.00");
  EXPECT_EQ(readout->KeysText->GetText(), "Keys held:");
}

}  // namespace
}  // namespace Varnholt::Strideon::Gameplay::Controls::testing
