// Hover highlight, roundness animation and selection sound on a fake clock.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/AudioManager.h"
#include "game/ui/widgets/ButtonShaper.h"
#include "game/ui/widgets/HoverEffect.h"
#include "game/ui/widgets/UISelectionSound.h"
#include "tests/support/EngineFixture.h"

namespace Varnholt::Strideon::UI {
namespace {

using engine::GameObject;
using engine::ui::Color32;
using engine::ui::Image;
using engine::ui::RectTransform;

// Drives the hover, button-shape and selection-sound widgets frame by frame and compares what they
// leave on their images and in the audio event with values worked out by hand. The hover tests set
// a flag on a widget and let the frames carry the image's colour to its target; the shaper tests
// send pointer events and follow a routine step by step. Both effects move by a share of the
// remaining distance, so the length of the last frame decides each expected number. The shaper
// fixture builds on the hover one for the engine set-up alone.
class EffectsTest : public engine::test::EngineFixture {
 protected:
  // The object is inactive while it is put together, so the widget first becomes active with its
  // image, alpha and speed in place. This order matters because the two fade colours are fixed
  // early and ignore later changes to these fields.
  HoverEffect& Hover(engine::Vec4 colour, float alpha, float speed) {
    RectTransform& rt = RectTransform::Create("Hover");
    rt.GetGameObject().SetActive(false);
    auto* img = rt.GetGameObject().AddComponent<Image>();
    img->SetColor(colour);
    auto* h = rt.GetGameObject().AddComponent<HoverEffect>();
    h->targetImage = img;
    h->transitionAlpha = alpha;
    h->speed = speed;
    rt.GetGameObject().SetActive(true);
    return *h;
  }
};

// Worked values: 0.1 * 255 = 25.5 becomes 26 and 0.5 * 255 = 127.5 becomes 128, the even neighbour
// in both cases, while 0.25 * 255 = 63.75 becomes 64. Channels are clamped first, so 2, -1 and an
// alpha of 3 give 255, 0 and 255. The fade-out colour is the same colour with alpha 0.
TEST_F(EffectsTest, HoverColoursAreFixedIn8BitsWithHalvesToEven) {
  struct Case {
    engine::Vec4 colour;
    float alpha;
    Color32 in, out;
  };
  const Case cases[] = {
      {{1, 0, 0, 1}, 0.1f, {255, 0, 0, 26}, {255, 0, 0, 0}},
      {{0.5f, 1, 0, 1}, 0.5f, {128, 255, 0, 128}, {128, 255, 0, 0}},
      {{2, -1, 0.25f, 1}, 3.0f, {255, 0, 64, 255}, {255, 0, 64, 0}},
  };
  for (const Case& c : cases) {
    HoverEffect& h = Hover(c.colour, c.alpha, 10);
    Frames(1);
    EXPECT_EQ(h.FadeInColor(), c.in);
    EXPECT_EQ(h.FadeOutColor(), c.out);
    // Computed afresh, 0.9 would give an alpha of about 230, so a colour that was not fixed would
    // show in the next check.
    h.transitionAlpha = 0.9f;
    Frames(1);
    EXPECT_EQ(h.FadeInColor(), c.in) << "later changes do not move the colours";
  }
}

TEST_F(EffectsTest, FadeInStopsAtTheShownColourAndFadeOutSwitchesTheObjectOff) {
  HoverEffect& h = Hover({1, 0, 0, 1}, 0.1f, 10);
  h.fadeIn = true;
  Frames(1);
  // Speed 10 times a frame of 1/60 s gives the sixth. The alpha starts at 1 and heads for 26/255,
  // about 0.102, so one frame leaves about 0.850.
  EXPECT_NEAR(h.targetImage->Color().a, 1.0f - (1.0f - 26 / 255.0f) / 6.0f, 1e-4f) << "a sixth of the way per frame";
  Frames(400);
  EXPECT_FALSE(h.fadeIn);
  // Compared in 8 bits, because an approach by shares may stop a little short of the target in
  // floating point.
  EXPECT_EQ(Color32::From(h.targetImage->Color()), h.FadeInColor());
  h.fadeOut = true;
  Frames(400);
  EXPECT_FALSE(h.GetGameObject().ActiveSelf());
}

// With speed 0 the share per frame is 0: the alpha stays at 1, the end colour is not reached, and
// so neither the flag nor the object is switched off, even after 10 s.
TEST_F(EffectsTest, AtSpeedZeroAFadeOutNeverSwitchesTheObjectOff) {
  HoverEffect& h = Hover({1, 1, 1, 1}, 0.1f, 0);
  h.fadeOut = true;
  Frames(600);
  EXPECT_TRUE(h.GetGameObject().ActiveSelf());
  EXPECT_TRUE(h.fadeOut);
}

class ShaperTest : public EffectsTest {
 protected:
  // The images start at the normal roundness, so the first pointer enter begins from a known
  // value. The fields are set after the component is added, which is early enough because they are
  // read when an animation runs.
  ButtonShaper& Shaper(float time, float selected, float normal, int images = 2) {
    GameObject* go = GameObject::Create("Shaped");
    auto* s = go->AddComponent<ButtonShaper>();
    for (int i = 0; i < images; ++i) {
      auto& rt = RectTransform::Create("Image");
      auto* img = rt.GetGameObject().AddComponent<Image>();
      img->SetPixelsPerUnitMultiplier(normal);
      s->Images.emplace_back(img);
    }
    s->TransitionTime = time;
    s->SelectedRoundness = selected;
    s->NormalRoundness = normal;
    return *s;
  }
  float R(ButtonShaper& s, int i) { return s.Images[i]->PixelsPerUnitMultiplier(); }
  engine::PointerEventData event{};
};

TEST_F(ShaperTest, EachStepMovesTheShareOfFrameTimeOverTransitionTimeThenSnaps) {
  ButtonShaper& s = Shaper(0.5f, 3.0f, 1.0f);
  Frames(1, 0.1f);  // the last frame took 0.1 s: each step covers a fifth of the way
  s.OnPointerEnter(event);
  // 1 + 0.2 * (3 - 1) = 1.4, and the next frame gives 1.4 + 0.2 * (3 - 1.4) = 1.72.
  EXPECT_NEAR(R(s, 0), 1.4f, 1e-5f) << "the first step runs within the call";
  EXPECT_NEAR(R(s, 1), 1.4f, 1e-5f);
  Frames(1, 0.1f);
  EXPECT_NEAR(R(s, 0), 1.72f, 1e-5f);
  int steps = 0;
  float before = R(s, 0);
  // Keeps the value from before the frame that ends the animation, which is the one the snap
  // started from. The limit of 100 steps stops a routine that does not end from hanging the test.
  while (s.Animating() && steps < 100) {
    before = R(s, 0);
    Frames(1, 0.1f);
    ++steps;
  }
  EXPECT_GE(before, 2.9f) << "the snap comes once the first image is within a tenth";
  EXPECT_LT(before, 3.0f);
  EXPECT_FLOAT_EQ(R(s, 0), 3.0f);
  EXPECT_FLOAT_EQ(R(s, 1), 3.0f);
  s.OnPointerExit(event);
  Frames(100, 0.1f);
  EXPECT_FLOAT_EQ(R(s, 0), 1.0f);
}

// The distance of 0.05 is below the tenth at the very start, so the routine sets the target and
// ends inside the call, although a transition of 1 s was asked for.
TEST_F(ShaperTest, ATargetWithinATenthSnapsAtOnce) {
  ButtonShaper& s = Shaper(1.0f, 1.05f, 1.0f);
  s.OnPointerEnter(event);
  EXPECT_FALSE(s.Animating());
  EXPECT_FLOAT_EQ(R(s, 0), 1.05f);
  EXPECT_FLOAT_EQ(R(s, 1), 1.05f);
}

TEST_F(ShaperTest, AZeroTransitionTimeArrivesInTheFirstStepAndEndsInTheNext) {
  ButtonShaper& s = Shaper(0.0f, 3.0f, 1.0f);
  // Gives the last frame a length above zero, so that the share is a positive number over 0 and
  // not 0 over 0.
  Frames(1);
  s.OnPointerEnter(event);
  EXPECT_FLOAT_EQ(R(s, 0), 3.0f);
  // The value has arrived, but the distance is tested at the start of a step, so the routine needs
  // one more frame to notice and end.
  EXPECT_TRUE(s.Animating());
  Frames(1);
  EXPECT_FALSE(s.Animating());
}

TEST_F(ShaperTest, AnInactiveObjectStartsNothing) {
  ButtonShaper& s = Shaper(1.0f, 3.0f, 1.0f);
  s.GetGameObject().SetActive(false);
  s.OnPointerEnter(event);
  EXPECT_FALSE(s.Animating());
  EXPECT_FLOAT_EQ(R(s, 0), 1.0f);
}

TEST_F(EffectsTest, SelectionSoundPlaysOncePerEnterOverlapping) {
  using Systems::AudioManager;
  auto* src = GameObject::Create("Select")->AddComponent<engine::AudioSource>();
  src->SetClipPath("audio/Select.wav");
  auto* m = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
  m->SoundFX = {{src, 1.0f, 1.0f}};
  struct Played {
    std::string name;
    bool skip, oneShot;
  };
  std::vector<Played> played;
  // The handler writes to a local vector through a reference, and the event is static, so the key
  // is kept to take the handler off again before the vector goes.
  AudioManager::OnPlaySound.Add(engine::HandlerKey::Tagged(this, &played),
                                [&](const std::string& n, bool s, bool o, float, float) { played.push_back({n, s, o}); });
  auto* sound = GameObject::Create("Row")->AddComponent<Resources::Scripts::UISelectionSound>();
  engine::PointerEventData event{};
  sound->OnPointerEnter(event);
  Frames(1);
  sound->OnPointerEnter(event);
  AudioManager::OnPlaySound.Remove(engine::HandlerKey::Tagged(this, &played));
  // An assertion that stops the test: the loop below would pass without checking anything if
  // nothing had been played.
  ASSERT_EQ(played.size(), 2u);
  for (const Played& p : played) {
    EXPECT_EQ(p.name, "Select");
    EXPECT_FALSE(p.skip);
    EXPECT_TRUE(p.oneShot);
  }
  EXPECT_TRUE(src->IsPlaying());
}

}  // namespace
}  // namespace Varnholt::Strideon::UI
