/*
 * Checks that lists handed back in for reuse end up the same as freshly made ones. One test walks
 * all canvases into the same list while canvases are disabled, reordered and added. The other
 * fills one draw list first from a large canvas and then from a small one. Both compare with a
 * fresh result, so anything left from the earlier use shows as a difference.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasBatcher.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Image.h"
#include "tests/support/EngineFixture.h"

namespace engine::ui {
namespace {

class CanvasWalkTest : public engine::test::EngineFixture {
 protected:
  // A root canvas with `images` images under it.
  Canvas& AddCanvas(const char* name, int order, int images) {
    RectTransform& root = RectTransform::Create(name);
    Canvas& c = *root.GetGameObject().AddComponent<Canvas>();
    c.SortingOrder = order;
    for (int i = 0; i < images; ++i) RectTransform::Create("Img", &root).GetGameObject().AddComponent<Image>();
    return c;
  }
  // Cuts each walk down to its canvas and item count, which can be compared directly; the counts
  // differ between canvases, so items under the wrong canvas are noticed.
  static std::vector<std::pair<Canvas*, size_t>> Summary(const std::vector<CanvasWalk>& walks) {
    std::vector<std::pair<Canvas*, size_t>> out;
    for (const CanvasWalk& w : walks) out.emplace_back(w.canvas, w.items.size());
    return out;
  }
};

TEST_F(CanvasWalkTest, AReusedListWalksLikeAFreshOneAsCanvasesComeGoAndReorder) {
  Canvas& a = AddCanvas("A", 2, 1);
  Canvas& b = AddCanvas("B", 1, 3);
  Canvas& c = AddCanvas("C", 1, 2);
  std::vector<CanvasWalk> reused;
  WalkAllCanvases(reused);
  // By sorting order; equal orders keep the order the canvases were enabled in.
  const std::vector<std::pair<Canvas*, size_t>> first = {{&b, 3}, {&c, 2}, {&a, 1}};
  EXPECT_EQ(Summary(reused), first);

  // B drops out and A moves from last to first, so the list both shrinks and changes order, and
  // each kept entry must be filled with another canvas's items.
  b.SetEnabled(false);
  a.SortingOrder = 0;
  WalkAllCanvases(reused);
  const std::vector<std::pair<Canvas*, size_t>> second = {{&a, 1}, {&c, 2}};
  EXPECT_EQ(Summary(reused), second);
  EXPECT_EQ(Summary(WalkAllCanvases()), second);

  // Grows the list past its earlier size. The result is compared with a fresh walk, so the test
  // does not spell out where B belongs after being enabled again.
  b.SetEnabled(true);
  AddCanvas("D", 0, 4);
  WalkAllCanvases(reused);
  EXPECT_EQ(Summary(reused), Summary(WalkAllCanvases()));
  EXPECT_EQ(reused.size(), 4u);
}

TEST_F(CanvasWalkTest, ADrawListFilledAgainHoldsOnlyTheNewCanvas) {
  RenderSystem::Install();
  Canvas& big = AddCanvas("Big", 4, 3);
  Canvas& small = AddCanvas("Small", 1, 1);
  // Makes the two canvases differ in space as well as in order and image count, so a value kept
  // from the big one cannot match by chance.
  small.Mode = RenderMode::WorldSpace;
  for (Transform* t : big.GetTransform().Children()) static_cast<RectTransform*>(t)->SetSizeDelta({40, 30});
  for (Transform* t : small.GetTransform().Children()) static_cast<RectTransform*>(t)->SetSizeDelta({10, 10});
  Frames(1);
  std::vector<CanvasWalk> walks;
  WalkAllCanvases(walks);
  ASSERT_EQ(walks.size(), 2u);
  // Finds the walks by canvas, as the test does not depend on how a world canvas sorts against an
  // overlay.
  const CanvasWalk& smallWalk = walks[0].canvas == &small ? walks[0] : walks[1];
  const CanvasWalk& bigWalk = walks[0].canvas == &big ? walks[0] : walks[1];
  UiDrawList reused = BatchCanvas(bigWalk);
  // Without vertices from the big canvas there would be nothing left over to find, and the checks
  // below would prove little.
  ASSERT_FALSE(reused.vertices.empty());
  BatchCanvas(smallWalk, reused);
  const UiDrawList fresh = BatchCanvas(smallWalk);
  EXPECT_EQ(reused.space, fresh.space);
  EXPECT_EQ(reused.sortingOrder, fresh.sortingOrder);
  ASSERT_EQ(reused.vertices.size(), fresh.vertices.size());
  for (size_t i = 0; i < fresh.vertices.size(); ++i) EXPECT_EQ(reused.vertices[i].position, fresh.vertices[i].position);
  EXPECT_EQ(reused.indices, fresh.indices);
  EXPECT_EQ(reused.batches.size(), fresh.batches.size());
}

}  // namespace
}  // namespace engine::ui
