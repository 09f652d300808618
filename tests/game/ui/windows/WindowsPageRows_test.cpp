// The gallery's Files and Music windows hold the desktop's row templates, filled as their
// owners fill them: the first file still downloading behind the completed ones, the
// tracks' lengths.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/authoring/WindowsGalleryPage.h"
#include "game/ui/rows/UIMusicSlot.h"
#include "game/ui/rows/UITaskSlot.h"
#include "tests/support/EngineFixture.h"

namespace Varnholt::Strideon::UI {
namespace {

namespace ui = engine::ui;

class WindowsPageRowsTest : public engine::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    auto& root = ui::RectTransform::Create("Canvas");
    root.GetGameObject().AddComponent<ui::Canvas>();
    page = &ui::RectTransform::Create("WindowsPage", &root);
    Authoring::BuildWindowsPage(*page);
    Frames(1);  // the frame's end takes what the fillings destroyed
  }
  template <class Row>
  std::vector<Row*> Rows(const char* window) const {
    return page->Find(std::string("WindowArea/") + window)->GetGameObject().GetComponentsInChildren<Row>(true);
  }
  ui::RectTransform* page = nullptr;
};

TEST_F(WindowsPageRowsTest, TheFifthFileIsTheFirstStillDownloadingWithItsBarAtThreeFifths) {
  const auto files = Rows<UITaskSlot>("Files");
  ASSERT_EQ(files.size(), 5u);
  for (size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(i);
    const UITaskSlot& row = *files[i];
    const bool locked = i == 4;
    const std::string& title = row.Title->GetText();
    EXPECT_EQ(title.ends_with(".parts"), locked) << title;
    EXPECT_EQ(row.Button->Interactable(), !locked);
    EXPECT_EQ(static_cast<bool>(row.ButtonManager), !locked) << "a locked row has no widget button";
    EXPECT_EQ(row.DownloadBar->ActiveSelf(), locked);
    // Bullets on the open rows whose task is not completed (all but the first).
    EXPECT_EQ(title.starts_with("\u2022 "), i > 0 && !locked) << title;
  }
  EXPECT_FLOAT_EQ(files[4]->DownloadProgress->AnchorMax().x, 3.0f / 5);
}

TEST_F(WindowsPageRowsTest, TracksShowTheirLengthsInWholeSeconds) {
  const auto tracks = Rows<UIMusicSlot>("Music");
  ASSERT_EQ(tracks.size(), 3u);
  const char* lengths[] = {"3:12", "1:00", "0:59"};
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(tracks[i]->Length->GetText(), lengths[i]) << i;
}

}  // namespace
}  // namespace Varnholt::Strideon::UI
