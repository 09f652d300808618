// The UI gallery scene: its committed file, and the tabs showing one page at a time.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/serial/Assets.h"
#include "engine/ui/Button.h"
#include "game/ui/authoring/GalleryAuthoring.h"
#include "game/ui/gallery/GalleryPages.h"
#include "tests/support/EngineFixture.h"

namespace {

using Varnholt::Strideon::UI::GalleryPages;

// Looks up live objects by name, so the tests reach the loaded scene through its tabs, pages and
// switcher just as the authoring named them.
class GalleryTest : public engine::test::EngineFixture {
 protected:
  // Gives the first exact match, or null. The list keeps ownership, so the pointer lasts only as
  // long as its scene object. Hidden pages must be found too, since the tab test reads their
  // state.
  static engine::GameObject* Find(const std::string& name) {
    for (auto& go : engine::SceneManager::AllObjects())
      if (go->Name() == name) return go.get();
    return nullptr;
  }
  // A missing "Gallery" object gives null instead of a crash, which the callers turn into a failed
  // assertion.
  static GalleryPages* Switcher() {
    engine::GameObject* go = Find("Gallery");
    return go ? go->GetComponent<GalleryPages>() : nullptr;
  }
};

TEST_F(GalleryTest, TheCommittedSceneIsUpToDate) {
  // Compares the whole text, so any change to the authoring fails here until the scene is written
  // again.
  EXPECT_EQ(Varnholt::Strideon::Authoring::AuthorGalleryScene(), engine::Assets::ReadText("scenes/UiGallery.json"))
      << "run build/author_gallery and commit its output";
}

TEST_F(GalleryTest, EachTabShowsItsPageAlone) {
  engine::SceneManager::LoadScene("UiGallery");
  Frames(1);
  GalleryPages* pages = Switcher();
  ASSERT_NE(pages, nullptr);
  // Takes the expected names from the authoring, so a page added there is checked here as well.
  const auto titles = Varnholt::Strideon::Authoring::GalleryPages();
  ASSERT_EQ(pages->Pages.size(), titles.size());
  ASSERT_FALSE(titles.empty());
  EXPECT_EQ(titles.front().title, "Widgets");
  for (size_t i = 0; i < titles.size(); ++i) {
    engine::GameObject* tab = Find("Tab" + titles[i].title);
    ASSERT_NE(tab, nullptr) << titles[i].title;
    // Fires the click event directly, with no pointer input, to test the wiring from button to
    // switcher.
    tab->GetComponent<engine::ui::Button>()->OnClick.Invoke();
    Frames(1);
    // Checks each page after each click: with tab 1 clicked, page 1 must be active and the others
    // inactive.
    for (size_t j = 0; j < titles.size(); ++j)
      EXPECT_EQ(Find(titles[j].title + "Page")->ActiveSelf(), i == j) << "tab " << i << ", page " << j;
    EXPECT_EQ(pages->Tabs[i]->Color(), pages->CurrentTabColor);
  }
}

TEST_F(GalleryTest, AnIndexOutsideThePagesChangesNothing) {
  engine::SceneManager::LoadScene("UiGallery");
  Frames(1);
  GalleryPages* pages = Switcher();
  ASSERT_NE(pages, nullptr);
  // These are the nearest bad indices on either side: with three pages, -1 and 3. The cast gives
  // both list entries one type.
  for (int bad : {-1, static_cast<int>(pages->Pages.size())}) {
    pages->Show(bad);
    EXPECT_EQ(pages->Current, 0);
    EXPECT_TRUE(pages->Pages[0]->ActiveSelf());
  }
}

TEST_F(GalleryTest, PageObjectsFollowTheirPage) {
  auto* host = engine::GameObject::Create("Host");
  auto* pages = host->AddComponent<GalleryPages>();
  engine::GameObject* a = engine::GameObject::Create("A");
  engine::GameObject* b = engine::GameObject::Create("B");
  engine::GameObject* world = engine::GameObject::Create("World");
  // The switcher is filled by hand and its Tabs are not set, so Show runs here without any. The 1
  // ties the world object to page b.
  pages->Pages = {a, b};
  pages->PageObjects = {{1, world}};
  pages->Show(0);
  EXPECT_FALSE(world->ActiveSelf());
  pages->Show(1);
  EXPECT_TRUE(world->ActiveSelf());
  EXPECT_FALSE(a->ActiveSelf());
  // In the scene: the Widgets page's world canvas shows with it.
  engine::SceneManager::LoadScene("UiGallery");
  Frames(2);
  engine::GameObject* canvas = Find("WidgetsWorldCanvas");
  ASSERT_NE(canvas, nullptr);
  // Asks for the whole parent chain to be active, which the canvas's own flag would not show.
  EXPECT_TRUE(canvas->ActiveInHierarchy());
}

}  // namespace
