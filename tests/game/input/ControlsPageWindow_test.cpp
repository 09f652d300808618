// The controls page of the puppet's test scene in a real window: back from an action's
// bindings, the list shows the control just bound in that action's row.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/input/Input.h"
#include "engine/input/InputFrameSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/input/ControlsPageOpener.h"
#include "game/input/ControlsSettings.h"
#include "game/input/InputControllers.h"
#include "game/input/UIInputBindingSlot.h"
#include "tests/support/DeviceInput.h"
#include "tests/support/WindowFixture.h"

namespace {

using Varnholt::Strideon::Gameplay::Controls::ControlsPageOpener;
using Varnholt::Strideon::Gameplay::Controls::ControlsSettings;
using Varnholt::Strideon::Gameplay::Controls::InputControllers;

class ControlsPageWindowTest : public engine::test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    OpenWindow(1280, 720);
    InputControllers::Reset();
  }
  // The test rebinds an action in the shared registry, so the reset keeps that binding out of
  // later tests.
  void TearDown() override {
    InputControllers::Reset();
    WindowFixture::TearDown();
  }
};

TEST_F(ControlsPageWindowTest, BackFromTheBindingsTheListShowsTheNewControl) {
  if (IsSkipped()) return;
  engine::SceneManager::LoadScene("PuppetTest");
  Frames(3);
  auto* opener = engine::FindObjectOfType<ControlsPageOpener>();
  ASSERT_NE(opener, nullptr);
  ASSERT_NE(opener->Page.Get(), nullptr);
  auto* page = opener->Page->GetComponent<ControlsSettings>();
  ASSERT_NE(page, nullptr);
  ASSERT_NE(opener->BackButton.Get(), nullptr);
  engine::InputFrameSystem::Ensure();
  engine::InputSystem& in = engine::InputSystem::Get();
  // Uses the keyboard the input system already has, and adds one only where there is none.
  engine::Keyboard& keyboard = in.CurrentKeyboard() ? *in.CurrentKeyboard() : in.AddDevice<engine::Keyboard>();
  opener->Open();
  Frames(2);
  ControlsSettings::RebindButton* walk = nullptr;
  // Walks by reference because the pointer kept in walk must aim at the page's own row, not at a
  // copy.
  for (auto& row : page->RebindButtons)
    if (row.Action == "FeetController/SingleButtonStep") walk = &row;
  ASSERT_NE(walk, nullptr);
  ASSERT_NE(walk->InputText.Get(), nullptr);
  // The walk's first binding bound to K in its popup, then Back to the list.
  walk->Button->Press();
  Frames(2);
  const auto rows = page->Rows();
  ASSERT_FALSE(rows.empty());
  rows.front()->RebindButtons[0]->Press();
  Frames(2);
  // The key is held for twenty frames and then released; the rebinding must have ended before Back
  // is pressed.
  engine::test::QueueControl(keyboard, "k", 1);
  Frames(20);
  engine::test::QueueControl(keyboard, "k", 0);
  Frames(2);
  ASSERT_FALSE(rows.front()->Rebinding());
  opener->BackButton->Press();
  // Taken before the page closes, since the test is about the list as Back leaves it.
  const engine::Image back = Shot("controls_page_back.png", 3);
  // Closed and opened again, the page writes every row's controls anew.
  opener->Close();
  Frames(2);
  opener->Open();
  const engine::Image reopened = Shot("controls_page_reopened.png", 3);
  const glm::ivec4 box = ScreenBox(walk->InputText->GetRectTransform());
  // A box without width would compare no pixels and let the comparison pass without looking.
  ASSERT_LT(box.x, box.z);
  int differs = 0;
  // The box holds left, top, right and bottom edges, the last two exclusive, and is clamped to the
  // image.
  for (int y = std::max(box.y, 0); y < std::min(box.w, back.Height()); ++y)
    for (int x = std::max(box.x, 0); x < std::min(box.z, back.Width()); ++x) {
      const auto a = back.At(x, y), b = reopened.At(x, y);
      // Counts a pixel when its three channel differences add up to more than 24: 10 + 10 + 4 is
      // let through, 10 + 10 + 5 is not.
      differs += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24;
    }
  EXPECT_EQ(differs, 0) << "the walk's row reads as it does after the page opens again";
  // Two equal pictures could both be stale, so the text itself is checked too.
  EXPECT_EQ(walk->InputText->GetText(), "K");
}

}  // namespace
