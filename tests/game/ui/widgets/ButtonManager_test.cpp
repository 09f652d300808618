// The widget button and its ripples on a fake clock (60 frames a second unless a test says
// otherwise); pointer events are sent straight to the component.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/InputFrameSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Mouse.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/widgets/ButtonManager.h"
#include "game/ui/widgets/HoverEffect.h"
#include "game/ui/widgets/Ripple.h"
#include "tests/support/EngineFixture.h"

namespace Varnholt::Strideon::UI {
namespace {

using engine::GameObject;
using engine::ui::CanvasGroup;
using engine::ui::RectTransform;

// One frame at 60 a second, for the loop that adds up a ripple's lifetime.
constexpr float kFrame = 1.0f / 60.0f;

// Sets up a mouse, a canvas and a button with its helpers. Enter, exit and click are called
// directly on the button, while the mouse device supplies the pointer position for ripples.
class ButtonManagerTest : public engine::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::InputSystem::Get().Reset();
    mouse = &engine::InputSystem::Get().AddDevice<engine::Mouse>();
    engine::InputFrameSystem::Ensure();
    canvas = &RectTransform::Create("Canvas");
    canvas->GetGameObject().AddComponent<engine::ui::Canvas>();
    Frames(1);
  }
  void TearDown() override {
    // The mouse belongs to the input system, so the fixture's pointer to it is no longer usable
    // after this.
    engine::InputSystem::Get().Reset();
    EngineFixture::TearDown();
  }

  // A button with "Normal" and "Highlighted" children (each with a group unless left out),
  // a ripple holder and a hover effect; configured by `setup` before it is enabled.
  ButtonManager& Make(const std::function<void(ButtonManager&)>& setup = {}, bool withHighlighted = true) {
    RectTransform& root = RectTransform::Create("Button", canvas);
    // Kept inactive while it is put together: the button reads its settings when enabled, so
    // children, fields and setup must be in place before the object is switched on at the end.
    root.GetGameObject().SetActive(false);
    RectTransform& n = RectTransform::Create("Normal", &root);
    normal = n.GetGameObject().AddComponent<CanvasGroup>();
    if (withHighlighted) {
      RectTransform& h = RectTransform::Create("Highlighted", &root);
      highlighted = h.GetGameObject().AddComponent<CanvasGroup>();
    }
    RectTransform& holder = RectTransform::Create("Ripples", &root);
    // The hover object hangs on the canvas and not on the button, so its active state can be
    // checked apart from the button's.
    RectTransform& he = RectTransform::Create("Hover", canvas);
    auto* heImage = he.GetGameObject().AddComponent<engine::ui::Image>();
    hover = he.GetGameObject().AddComponent<HoverEffect>();
    hover->targetImage = heImage;
    auto* b = root.GetGameObject().AddComponent<ButtonManager>();
    b->animationSolution = AnimationSolution::Script;
    b->rippleParent = &holder.GetGameObject();
    b->useHoverEffect = true;
    b->hoverEffect = hover;
    // An empty function tests false, so Make() without arguments keeps the settings made here.
    if (setup) setup(*b);
    root.GetGameObject().SetActive(true);
    return *b;
  }
  // Moves the device and runs a frame, so the new position has been processed before a click asks
  // for it.
  void MouseAt(engine::Vec2 p) {
    engine::DeviceState s = mouse->CopyState();
    s[mouse->Position().Slot()] = p;
    engine::InputSystem::Get().QueueStateEvent(*mouse, s);
    Frames(1);
  }
  // Counts the ripples alive under the holder. The holder can be destroyed when ripples are off,
  // and that counts as 0.
  static int Ripples(const ButtonManager& b) {
    return b.rippleParent ? b.rippleParent->GetTransform().ChildCount() : 0;
  }

  // Left at its defaults; the ripple test expects the device's position and not this event's, so
  // it needs no coordinates.
  engine::PointerEventData event{};
  engine::Mouse* mouse = nullptr;
  RectTransform* canvas = nullptr;
  CanvasGroup* normal = nullptr;
  CanvasGroup* highlighted = nullptr;
  HoverEffect* hover = nullptr;
};

TEST_F(ButtonManagerTest, EnableShowsTheRestingLook) {
  ButtonManager& b = Make([](ButtonManager& m) { m.buttonText = "Play"; });
  EXPECT_FLOAT_EQ(normal->Alpha(), 1.0f);
  EXPECT_FLOAT_EQ(highlighted->Alpha(), 0.0f);
  EXPECT_FALSE(b.rippleParent->ActiveSelf());
  EXPECT_FALSE(hover->GetGameObject().ActiveSelf());
  EXPECT_NE(b.GetButton(), nullptr) << "a UI button is added when the object has none";
}

TEST_F(ButtonManagerTest, ANonInteractableButtonIgnoresEnterButLeaveStillFadesTheHover) {
  ButtonManager& b = Make();
  // Must come after Make, because the UI button is added by the ButtonManager when it is enabled.
  b.GetButton()->SetInteractable(false);
  b.OnPointerEnter(event);
  // Ten frames are more than a full fade needs, so a fade started by mistake would be visible in
  // the alphas.
  Frames(10);
  EXPECT_FALSE(b.IsPointerOver());
  EXPECT_FLOAT_EQ(normal->Alpha(), 1.0f);
  EXPECT_FLOAT_EQ(highlighted->Alpha(), 0.0f);
  EXPECT_FALSE(hover->GetGameObject().ActiveSelf());
  // Cleared by hand so that the check below sees the exit call set it. Leaving has to work on a
  // blocked button as well, or a hover effect already on screen would stay there.
  hover->fadeOut = false;
  b.OnPointerExit(event);
  EXPECT_TRUE(hover->fadeOut);
  EXPECT_FALSE(hover->fadeIn);
  b.OnPointerClick(event);
  EXPECT_EQ(Ripples(b), 0);
}

TEST_F(ButtonManagerTest, LeavingAfterAShortHoverFadesBackFromWhereItStood) {
  ButtonManager& b = Make();
  b.OnPointerEnter(event);  // its first step runs at once: three steps of 1/60 s in all
  Frames(2);
  // A step moves the alphas by 1/60 divided by 1/8, about 0.133. The step at enter and the two
  // frames make three, so the highlight stands at 0.4 and the normal look at 0.6.
  EXPECT_NEAR(normal->Alpha(), 0.6f, 0.01f);
  EXPECT_NEAR(highlighted->Alpha(), 0.4f, 0.01f);
  EXPECT_TRUE(hover->GetGameObject().ActiveSelf());
  EXPECT_TRUE(hover->fadeIn);
  b.OnPointerExit(event);
  Frames(3);  // the way back takes about as long: the last step overshoots 0 by less than a step
  EXPECT_FLOAT_EQ(highlighted->Alpha(), 0.0f);
  EXPECT_FLOAT_EQ(normal->Alpha(), 1.0f);
  // Both fades must have ended. One still running would go on changing the alphas and work against
  // the next one.
  EXPECT_EQ(engine::RoutineScheduler::CountNamed(&b, "FadeToNormal"), 0);
  EXPECT_EQ(engine::RoutineScheduler::CountNamed(&b, "FadeToHighlighted"), 0);
}

TEST_F(ButtonManagerTest, AFullCrossFadeTakesAnEighthOfASecond) {
  ButtonManager& b = Make();
  b.OnPointerEnter(event);
  // Seven steps of 0.133 reach 0.93, just short of the end. The two frames that follow make nine
  // steps, past 1, and the alpha must stop at exactly 1.
  Frames(6);  // 7 steps: 0.117 s
  EXPECT_LT(highlighted->Alpha(), 1.0f);
  Frames(2);
  EXPECT_FLOAT_EQ(highlighted->Alpha(), 1.0f);
  EXPECT_FLOAT_EQ(normal->Alpha(), 0.0f);
  EXPECT_EQ(engine::RoutineScheduler::CountNamed(&b, "FadeToHighlighted"), 0);
}

TEST_F(ButtonManagerTest, WithoutAHighlightedStateTheButtonFallsBackToAnimator) {
  ButtonManager& b = Make({}, false);
  // Enabling changes the setting itself: Make asked for Script, but a script fade needs both
  // groups.
  EXPECT_EQ(b.animationSolution, AnimationSolution::Animator);
  b.OnPointerEnter(event);
  Frames(5);
  EXPECT_TRUE(b.IsPointerOver());
  EXPECT_FLOAT_EQ(normal->Alpha(), 1.0f) << "nothing fades";
  EXPECT_TRUE(hover->GetGameObject().ActiveSelf()) << "the hover effect still shows";
}

TEST_F(ButtonManagerTest, MaxSizeIsClampedAtEnable) {
  struct Case {
    float set, stored;
  };
  // 0.1 is lifted to 0.5 and 5000 is cut to 1000, while 4 lies between the limits and stays. The
  // stored field changes and not just the value in use.
  for (Case c : {Case{0.1f, 0.5f}, Case{5000.0f, 1000.0f}, Case{4.0f, 4.0f}}) {
    ButtonManager& b = Make([&](ButtonManager& m) { m.maxSize = c.set; });
    EXPECT_FLOAT_EQ(b.maxSize, c.stored) << c.set;
  }
}

TEST_F(ButtonManagerTest, WithRipplesOffTheHolderIsDestroyed) {
  GameObject* holder = nullptr;
  Make([&](ButtonManager& m) {
    m.useRipple = false;
    // The raw pointer is taken during setup, before enabling drops the holder. The object still
    // exists when Make returns, as it goes at the end of the frame, so a reference can be put on
    // it to watch it disappear.
    holder = m.rippleParent.Get();
  });
  engine::Ref<GameObject> watch(holder);
  Frames(1);
  EXPECT_FALSE(watch);
}

TEST_F(ButtonManagerTest, NonPositiveRippleSpeedWarnsOnceAtEnable) {
  // Has to start before Make, since the warning comes while the button is being enabled.
  engine::LogCapture log;
  ButtonManager& b = Make([](ButtonManager& m) { m.speed = 0.0f; });
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  // Enabling a second time must not repeat the warning, so the count stays at 1.
  b.GetGameObject().SetActive(false);
  b.GetGameObject().SetActive(true);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST_F(ButtonManagerTest, AClickWithoutThePointerOverMakesNoRipple) {
  ButtonManager& b = Make();
  // No enter came first, so the button does not take the pointer to be over it and the click
  // leaves the holder hidden.
  b.OnPointerClick(event);
  EXPECT_EQ(Ripples(b), 0);
  EXPECT_FALSE(b.rippleParent->ActiveSelf());
}

TEST_F(ButtonManagerTest, ARippleGrowsAtThePointerAndLivesAbout6Point2OverSpeedSeconds) {
  for (float speed : {1.0f, 2.0f}) {
    ButtonManager& b = Make([&](ButtonManager& m) {
      m.speed = speed;
      // Blue runs from 0 to 1 between the two colours, so the blue part of the image is directly
      // the share of the way covered.
      m.startColor = {1, 0, 0, 1};
      m.transitionColor = {0, 0, 1, 0};
    });
    MouseAt({120.0f, 80.0f});
    b.OnPointerEnter(event);
    b.OnPointerClick(event);
    ASSERT_EQ(Ripples(b), 1);
    EXPECT_TRUE(b.rippleParent->ActiveSelf());
    engine::Transform* ripple = b.rippleParent->GetTransform().GetChild(0);
    EXPECT_NEAR(ripple->Position().x, 120.0f, 1e-3f);
    EXPECT_NEAR(ripple->Position().y, 80.0f, 1e-3f);
    // Turns false when the ripple is destroyed, which ends the loop; the raw pointer above must
    // not be used after that. The limit of 20 s stops the loop if the ripple stays.
    engine::Ref<GameObject> watch(&ripple->GetGameObject());
    float life = 0;
    while (watch && life < 20.0f) {
      Frames(1, kFrame);
      life += kFrame;
      // Picks about one frame shortly after 1 / speed seconds, while the ripple is still growing.
      // Its scale divided by 4 gives the share of the way.
      if (watch && life > 1.0f / speed && life < 1.0f / speed + kFrame) {
        // Half-way in colour and scale share the same share of the way.
        auto* img = watch->GetComponent<engine::ui::Image>();
        float share = watch->GetTransform().LocalScale().x / 4.0f;
        EXPECT_NEAR(img->Color().b, share, 1e-3f);
      }
    }
    // Doubling the speed halves the life: about 6.21 s at speed 1 and 3.1 s at 2. The tolerance of
    // 0.05 s is three frames.
    EXPECT_NEAR(life, 6.21f / speed, 0.05f) << speed;
    EXPECT_FALSE(b.rippleParent->ActiveSelf()) << "the last ripple hides its holder";
    // Switches this round's button off before the next speed builds its own on the same canvas.
    b.GetGameObject().SetActive(false);
  }
}

TEST_F(ButtonManagerTest, ACentredRippleStartsAtTheHolderWhereverTheClickWas) {
  ButtonManager& b = Make([](ButtonManager& m) { m.centered = true; });
  // Holder and mouse are put far apart, so a ripple that started at the pointer would miss the
  // expected 300, 200.
  b.rippleParent->GetTransform().SetPosition({300, 200, 0});
  MouseAt({10.0f, 10.0f});
  b.OnPointerEnter(event);
  b.OnPointerClick(event);
  ASSERT_EQ(Ripples(b), 1);
  engine::Vec3 p = b.rippleParent->GetTransform().GetChild(0)->Position();
  EXPECT_NEAR(p.x, 300.0f, 1e-3f);
  EXPECT_NEAR(p.y, 200.0f, 1e-3f);
}

TEST_F(ButtonManagerTest, UpdateUIWritesCaptionAndPaddingUnlessCustomContent) {
  for (bool custom : {false, true}) {
    engine::ui::Text* label = nullptr;
    engine::ui::HorizontalLayoutGroup* layouts[2] = {};
    ButtonManager& b = Make([&](ButtonManager& m) {
      auto& t = RectTransform::Create("Label", &m.GetTransform());
      label = t.GetGameObject().AddComponent<engine::ui::Text>();
      label->SetText("From the scene");
      m.normalText = label;
      // Taken by reference to the pointer so that the loop fills the outer array, which the checks
      // read after Make has returned. The top padding of 3 shows whether unrelated sides are
      // overwritten.
      for (auto*& l : layouts) {
        l = RectTransform::Create("Row", &m.GetTransform()).GetGameObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
        l->Pad.top = 3;
      }
      m.normalLayout = layouts[0];
      m.highlightedLayout = layouts[1];
      m.buttonText = "Play";
      m.contentPadding = 20;
      m.useCustomContent = custom;
    });
    // Custom content keeps the label's scene text even though buttonText is set. The left padding
    // likewise stays at 0 instead of taking the 20.
    EXPECT_EQ(label->GetText(), custom ? "From the scene" : "Play");
    EXPECT_EQ(layouts[1]->Pad.left, custom ? 0 : 20);
    EXPECT_EQ(layouts[1]->Pad.top, 3);
    b.GetGameObject().SetActive(false);
  }
}

}  // namespace
}  // namespace Varnholt::Strideon::UI
