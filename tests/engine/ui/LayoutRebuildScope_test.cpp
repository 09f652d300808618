// How far a label's text change reaches: a grid of cards, each a vertical group
// holding a label, with every layout pass counted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace engine::ui {
namespace {

// Counts the layout passes that reach its object.
class PassCounter : public Component, public ILayoutController {
 public:
  // Counting on one axis only makes a full pass, horizontal then vertical, count once.
  void SetLayoutHorizontal() override { ++passes; }
  void SetLayoutVertical() override {}
  int passes = 0;
};

// Build() must run first, since it fills the pointers that the other helpers and the tests use.
// ResetCounts() comes next, because building the scene already causes layout passes.
class LayoutRebuildScopeTest : public engine::test::EngineFixture {
 protected:
  struct Card {
    PassCounter* counter;
    Text* label;
  };
  // Twenty cards under `outer`, laid out by a grid of fixed cells or a vertical group.
  void Build(bool grid) {
    RectTransform& root = RectTransform::Create("Canvas");
    root.GetGameObject().AddComponent<Canvas>();
    Canvas::UpdateAll();
    outer = &RectTransform::Create("Outer", &root);
    outer->Stretch();
    if (grid) {
      auto* g = outer->GetGameObject().AddComponent<GridLayoutGroup>();
      g->CellSize = {160, 40};
    } else {
      outer->GetGameObject().AddComponent<VerticalLayoutGroup>();
    }
    // The counter sits on the same object as the outer group, so it sees the passes that reach
    // that group.
    outerCounter = outer->GetGameObject().AddComponent<PassCounter>();
    for (int i = 0; i < 20; ++i) {
      RectTransform& card = RectTransform::Create("Card", outer);
      card.GetGameObject().AddComponent<VerticalLayoutGroup>();
      RectTransform& label = RectTransform::Create("Label", &card);
      auto* text = label.GetGameObject().AddComponent<Text>();
      // The leading zero gives all labels the same number of characters, so a test can swap digits
      // without changing the length.
      text->SetText("Card " + std::string(i < 10 ? "0" : "") + std::to_string(i));
      cards.push_back({card.GetGameObject().AddComponent<PassCounter>(), text});
    }
    // Lays out everything queued while building, then builds the label meshes, so that later
    // changes in the counters come from the test's own edit.
    LayoutRebuilder::RebuildPending();
    for (auto& c : cards) c.label->Mesh();
  }
  void ResetCounts() {
    outerCounter->passes = 0;
    for (auto& c : cards) c.counter->passes = 0;
  }
  // The corners come in card order, so two results can be compared index by index.
  std::vector<Vec3> Corners() {
    std::vector<Vec3> out;
    for (auto& c : cards)
      for (const Vec3& p : c.label->GetRectTransform().WorldCorners()) out.push_back(p);
    return out;
  }
  RectTransform* outer = nullptr;
  PassCounter* outerCounter = nullptr;
  std::vector<Card> cards;
};

TEST_F(LayoutRebuildScopeTest, TextOfTheSameSizeRebuildsOnlyTheLabelsMesh) {
  Build(true);
  ResetCounts();
  Text& label = *cards[7].label;
  const float width = label.PreferredWidth();
  // The neighbour's count is the control: it shows that a text change does not rebuild meshes of
  // other labels.
  const uint64_t built = label.RebuildCount(), neighbour = cards[8].label->RebuildCount();
  label.SetText("Card 70");  // the same digits in another order: the same width
  LayoutRebuilder::RebuildPending();
  // The rest of the test depends on this: if the new text had another width, a layout pass would
  // be justified.
  ASSERT_EQ(label.PreferredWidth(), width);
  EXPECT_EQ(outerCounter->passes, 0);
  for (auto& c : cards) EXPECT_EQ(c.counter->passes, 0);
  // The mesh is requested before the count is read, so the rebuild the new text calls for has
  // taken place by then.
  label.Mesh();
  cards[8].label->Mesh();
  EXPECT_EQ(label.RebuildCount(), built + 1);
  EXPECT_EQ(cards[8].label->RebuildCount(), neighbour);
  EXPECT_FALSE(LayoutRebuilder::HasPending());
}

// A grid of fixed cells ignores its children's preferred sizes, so the rebuild can stop at the
// changed card. A vertical group takes its sizes from its children, so the outer group and all
// twenty cards are laid out once.
TEST_F(LayoutRebuildScopeTest, LongerTextRebuildsItsCardAndOnlyClimbsPastGroupsThatFollowSizes) {
  struct Case {
    bool grid;
    bool outerRebuilt;
  };
  for (const Case c : {Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(c.grid ? "grid of fixed cells" : "vertical group");
    Engine::Get().Reset();
    // Build() appends, so without this cards[7] would still be a card of the first case.
    cards.clear();
    Build(c.grid);
    ResetCounts();
    const float width = cards[7].label->PreferredWidth();
    cards[7].label->SetText("Card 07, now with a longer name");
    LayoutRebuilder::RebuildPending();
    // Confirms that the edit changed the preferred width, without which the pass counts below
    // would prove nothing.
    EXPECT_GT(cards[7].label->PreferredWidth(), width);
    EXPECT_EQ(cards[7].counter->passes, 1);
    EXPECT_EQ(outerCounter->passes, c.outerRebuilt ? 1 : 0);
    for (size_t i = 0; i < cards.size(); ++i)
      if (i != 7) {
        EXPECT_EQ(cards[i].counter->passes, c.outerRebuilt ? 1 : 0) << i;
      }
    // What the narrow rebuild left is what a whole rebuild gives.
    const std::vector<Vec3> after = Corners();
    // Laying out the whole tree again must not move a single corner. The comparison is exact, so
    // even a rounding difference between the two routes fails.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*outer);
    const std::vector<Vec3> full = Corners();
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], full[i]) << i;
  }
}

}  // namespace
}  // namespace engine::ui
