// The pop-in and pop-out of a panel on a fake clock: scale and opacity frame by frame.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/windows/UIPopInOut.h"
#include "tests/support/EngineFixture.h"

namespace Varnholt::Strideon::UI {
namespace {

using engine::ui::CanvasGroup;
using engine::ui::RectTransform;

// Plays a panel's pop-in and pop-out on a fake clock and reads scale and opacity from the panel's
// canvas group after chosen numbers of frames. A pop-in lasts 0.5 s and a pop-out 0.25 s, and at
// the default 1/60 s per frame the counts of 31 and 16 frames are the first that lie safely past
// each end. Each animation is a routine of its own that writes both values every frame, so several
// can run on one panel and the one that writes last is seen. The tests cover these overlaps and
// the closing state that blocks new requests.
class UIPopInOutTest : public engine::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    canvas = &RectTransform::Create("Canvas");
    canvas->GetGameObject().AddComponent<engine::ui::Canvas>();
  }
  // A panel at full size with its group; the component fills its references itself.
  UIPopInOut& Panel(bool popInOnEnable = false) {
    // Inactive while it is built, so that the enabling below already finds the canvas group and
    // the chosen PopInOnEnable.
    RectTransform& rt = RectTransform::Create("Panel", canvas);
    rt.GetGameObject().SetActive(false);
    // Each new panel replaces this pointer, so the scale and opacity helpers read the latest panel
    // only.
    group = rt.GetGameObject().AddComponent<CanvasGroup>();
    auto* pop = rt.GetGameObject().AddComponent<UIPopInOut>();
    pop->PopInOnEnable = popInOnEnable;
    rt.GetGameObject().SetActive(true);
    return *pop;
  }
  float Scale() const { return group->GetTransform().LocalScale().x; }
  float Alpha() const { return group->Alpha(); }

  RectTransform* canvas = nullptr;
  CanvasGroup* group = nullptr;
};

TEST_F(UIPopInOutTest, EachAnimationStartsAtOnceAndEndsOnItsExactValues) {
  struct Case {
    const char* what;
    bool popIn;
    float dt;
    int framesToHalf;
    float halfScale, halfAlpha;
  };
  // At p = 0.5: Spring(0.5) = (0.5 + 0.5^2.2 sin(0.5 pi (0.2 + 2.5 / 8))) x 1.6; a pop-out 1 - 0.5^3.
  const Case cases[] = {{"pop-in", true, 1.0f / 60, 15, 1.0511f, 0.5f}, {"pop-out", false, 1.0f / 40, 5, 0.875f, 0.5f}};
  // Fifteen frames of 1/60 s are 0.25 s, half of the pop-in, and five of 1/40 s are 0.125 s, half
  // of the pop-out. The spring is already past full size there, at about 1.05, while the opacity
  // is linear in both directions.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UIPopInOut& pop = Panel();
    // From the other end, so that the first step shows it applies the start values.
    if (c.popIn) pop.PopInImmediate();
    else pop.PopOutImmediate();
    if (c.popIn) pop.PopIn();
    else pop.PopOut(false);
    EXPECT_EQ(Scale(), c.popIn ? 0.0f : 1.0f) << "the first step runs at once with t = 0";
    EXPECT_EQ(Alpha(), c.popIn ? 0.0f : 1.0f);
    Frames(c.framesToHalf, c.dt);
    EXPECT_NEAR(Scale(), c.halfScale, 2e-3f);
    EXPECT_NEAR(Alpha(), c.halfAlpha, 1e-3f);
    // The two extra frames take up rounding in the summed frame times.
    Frames(c.framesToHalf + 2, c.dt);
    EXPECT_EQ(Scale(), c.popIn ? 1.0f : 0.0f) << "the end values are set exactly";
    EXPECT_EQ(Alpha(), c.popIn ? 1.0f : 0.0f);
    EXPECT_TRUE(pop.GetGameObject().ActiveSelf());
    engine::DestroyImmediate(&pop.GetGameObject());
  }
}

// Both routines run to their end inside StartRoutine, without waiting for a frame, so the end
// values are there at once and the scheduler holds nothing.
TEST_F(UIPopInOutTest, AZeroDurationEndsOnItsFirstStep) {
  UIPopInOut& pop = Panel();
  pop.PopInImmediate();
  pop.StartRoutine(pop.PopOutAnimation(0, false));
  EXPECT_EQ(Scale(), 0.0f);
  EXPECT_EQ(Alpha(), 0.0f);
  pop.StartRoutine(pop.PopInAnimation(0));
  EXPECT_EQ(Scale(), 1.0f);
  EXPECT_EQ(Alpha(), 1.0f);
  EXPECT_EQ(engine::RoutineScheduler::Count(), 0);
}

TEST_F(UIPopInOutTest, APopOutThatSwitchesTheObjectOffIgnoresRequestsUntilItEnds) {
  UIPopInOut& pop = Panel();
  pop.PopOut(true);
  EXPECT_TRUE(pop.Closing());
  Frames(6);  // 0.1 s
  const float mid = Scale();
  pop.PopIn();
  pop.PopOut(false);
  // A pop-in that started would have set the scale to 0 at once, and a second pop-out would have
  // set it to 1.
  EXPECT_EQ(Scale(), mid) << "neither request starts an animation";
  EXPECT_EQ(engine::RoutineScheduler::Count(), 1);
  // Sixteen frames in all, about 0.27 s, so the pop-out has ended and switched the object off.
  Frames(10);
  EXPECT_FALSE(pop.GetGameObject().ActiveSelf());
  EXPECT_FALSE(pop.Closing());
  EXPECT_EQ(Scale(), 0.0f);
  pop.GetGameObject().SetActive(true);
  pop.PopIn();
  Frames(31);
  EXPECT_EQ(Scale(), 1.0f) << "a later pop-in brings it back";
}

TEST_F(UIPopInOutTest, APopOutOverAPopInEndsFirstAndThePopInLeavesFullSize) {
  UIPopInOut& pop = Panel();
  pop.PopIn();
  Frames(2, 0.05f);
  // The pop-out starts at 0.1 s and so ends at 0.35 s, before the pop-in's end at 0.5 s. Having
  // started later, it also writes later in each frame and hides the pop-in's values while it
  // lasts.
  pop.PopOut(false);
  Frames(4, 0.05f);  // 0.3 s: both still run
  EXPECT_GT(Scale(), 0.0f);
  Frames(1, 0.05f);  // 0.35 s: the pop-out's last step writes after the pop-in's
  EXPECT_EQ(Scale(), 0.0f);
  EXPECT_EQ(Alpha(), 0.0f);
  Frames(1, 0.05f);
  EXPECT_GT(Scale(), 0.9f) << "the pop-in goes on";
  Frames(3, 0.05f);  // 0.5 s
  EXPECT_EQ(Scale(), 1.0f);
  EXPECT_EQ(Alpha(), 1.0f);
}

TEST_F(UIPopInOutTest, TheObjectSwitchedOffMidPopOutClearsClosingSoItPopsAgain) {
  struct Case {
    const char* what;
    bool popInOnEnable;
  };
  for (const Case c : {Case{"popping in on enable", true}, Case{"popping in on request", false}}) {
    SCOPED_TRACE(c.what);
    UIPopInOut& pop = Panel(c.popInOnEnable);
    Frames(31);
    pop.PopOut(true);
    Frames(3);
    // Switching the object off ends the routine before it can finish by itself. If the closing
    // state stayed set, the pop-in below would be ignored.
    pop.GetGameObject().SetActive(false);
    EXPECT_FALSE(pop.Closing());
    pop.GetGameObject().SetActive(true);
    if (!c.popInOnEnable) pop.PopIn();
    EXPECT_EQ(Scale(), 0.0f) << "the pop-in starts";
    Frames(31);
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_TRUE(pop.GetGameObject().ActiveSelf());
    engine::DestroyImmediate(&pop.GetGameObject());
  }
}

TEST_F(UIPopInOutTest, EnablingAndAPopInInOneFrameRunTwoPopInsInStep) {
  UIPopInOut& pop = Panel(true);
  pop.PopIn();
  // One routine from enabling and one from the call. Both started in the same frame, so they write
  // equal values and the result looks like a single pop-in.
  EXPECT_EQ(engine::RoutineScheduler::Count(), 2);
  Frames(15);
  EXPECT_NEAR(Scale(), 1.0511f, 2e-3f);
  Frames(16);
  EXPECT_EQ(Scale(), 1.0f);
  EXPECT_EQ(engine::RoutineScheduler::Count(), 0);
}

TEST_F(UIPopInOutTest, TheImmediateSettersNeitherStopAnimationsNorTouchClosing) {
  UIPopInOut& pop = Panel();
  pop.PopOut(true);
  pop.PopInImmediate();
  EXPECT_EQ(Scale(), 1.0f);
  EXPECT_EQ(Alpha(), 1.0f);
  EXPECT_TRUE(pop.Closing());
  Frames(1);
  // After one frame the pop-out is a fifteenth of the way, so the scale is 1 - (1/15)^3, about
  // 0.9997: just below full size, hence the strict comparison.
  EXPECT_LT(Scale(), 1.0f) << "the pop-out still runs";
  pop.PopOutImmediate();
  EXPECT_TRUE(pop.GetGameObject().ActiveSelf()) << "hiding at once leaves the object on";
  // The pop-out keeps its own time whatever the setters wrote, and its end still switches the
  // object off.
  Frames(16);
  EXPECT_FALSE(pop.GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace Varnholt::Strideon::UI
