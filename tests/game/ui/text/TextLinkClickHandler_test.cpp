// Link clicks on overlay, camera and world canvases: the recorder stands in for the browser.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/InputFrameSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Mouse.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/platform/UrlOpener.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/text/TextLinkClickHandler.h"
#include "tests/support/EngineFixture.h"

namespace Varnholt::Utils {
namespace {

using engine::Vec2;
using engine::ui::RectTransform;
using engine::ui::Text;

// Replaces the URL backend with a recorder and sends clicks straight to the handler, with no event
// system in between. What the handler would open ends up in the opened list.
class LinkClickTest : public engine::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Headless mode is switched off for the test and must be switched back on in TearDown, as the
    // engine object is shared.
    engine::Engine::Get().SetHeadless(false);
    // The callback captures this fixture, so it must not outlive it; TearDown clears it first.
    // Returning true reports the address as opened.
    engine::UrlOpener::SetBackendForTests([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    engine::UrlOpener::SetBackendForTests(nullptr);
    engine::Engine::Get().SetHeadless(true);
    EngineFixture::TearDown();
  }
  // A label "<id link> plain" on an overlay canvas, with the handler beside it.
  TextLinkClickHandler& Label(const std::string& id) {
    RectTransform& root = RectTransform::Create("Canvas");
    root.GetGameObject().AddComponent<engine::ui::Canvas>();
    // Updates the canvas before the label is created under it, so the label is placed on a canvas
    // that is already set up.
    engine::ui::Canvas::UpdateAll();
    RectTransform& rt = RectTransform::Create("Label", &root);
    rt.SetSizeDelta({600, 40});
    text = rt.GetGameObject().AddComponent<Text>();
    text->SetFontSize(20);
    // Left alignment makes the text start at the label's left edge, 300 units left of its centre.
    // The position sums in the helpers below depend on this and on the width of 600.
    text->SetAlignment(engine::ui::TextAnchor::MiddleLeft);
    text->SetText("<link=\"" + id + "\">open it</link> and plain words");
    // Builds the mesh at once, because Over reads the layout it leaves behind and no frame is run
    // here.
    text->Mesh();
    return *rt.GetGameObject().AddComponent<TextLinkClickHandler>();
  }
  // Screen points over the link and over the plain words.
  Vec2 Over(bool link) {
    const engine::Vec3 centre = text->GetRectTransform().Position();
    // Looks for the leftmost link glyph or the rightmost plain one, starting from the opposite
    // infinity. If no glyph matches, the result stays infinite and does not pass for a real point.
    float x = link ? INFINITY : -INFINITY;
    for (auto& q : text->LastLayout().quads) {
      float mid = (q.cellMin.x + q.cellMax.x) / 2;
      // Link index 0 is the first link in the text; a negative index marks a glyph outside a link.
      if (link && q.style.link == 0) x = std::min(x, mid);
      if (!link && q.style.link < 0) x = std::max(x, mid);
    }
    // Glyph positions count from the left edge, so a glyph middle at 6 lies at centre.x - 300 + 6.
    // The label's position serves as a screen point as it is, which holds for this overlay canvas.
    return {centre.x - 300 + x, centre.y};
  }
  // Hands the handler a click event with just the position filled in; the rest keeps its default
  // values.
  void Click(TextLinkClickHandler& h, Vec2 at) {
    engine::PointerEventData d{};
    d.position = at;
    h.OnPointerClick(d);
  }
  std::vector<std::string> opened;
  // The label built last; the position helpers read its layout, so a label has to be built before
  // they are called.
  Text* text = nullptr;
};

TEST_F(LinkClickTest, AClickOnALinkOpensItsIdOnceAndPlainTextOnlyLogs) {
  TextLinkClickHandler& h = Label("https://example.org/strideon");
  engine::LogCapture log;
  Click(h, Over(true));
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/strideon"}));
  EXPECT_TRUE(log.Contains("Link ID #https://example.org/strideon clicked!"));
  log.Clear();
  Click(h, Over(false));
  // The count stays at 1 from the first click, so the click on plain words opened nothing more.
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_TRUE(log.Contains("Caught a click..."));
}

TEST_F(LinkClickTest, RefusedIdsAreLoggedAndNothingOpens) {
  // The first three ids have a scheme that is not accepted. The last has a good scheme but a space
  // in the address, so checking the start of the id is not enough.
  for (const char* id : {"file:///etc/passwd", "javascript:alert(1)", "strideon://x", "https://a b"}) {
    TextLinkClickHandler& h = Label(id);
    // A new capture per id keeps the count at exactly one warning for that click. The opened list
    // is not cleared in the loop, so it has to stay empty throughout.
    engine::LogCapture log;
    Click(h, Over(true));
    EXPECT_TRUE(opened.empty()) << id;
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << id;
    h.GetGameObject().SetActive(false);
  }
}

// Through the event system with a mouse: a click is a press and a release on the label.
class LinkCanvasTest : public LinkClickTest {
 protected:
  void SetUp() override {
    LinkClickTest::SetUp();
    // A fixed screen size keeps the projected points the same on different machines.
    engine::Screen::SetHeadlessSize(800, 600);
    // Removes input state left by earlier tests before the new mouse is added. Resetting
    // afterwards would take away the device the pointer refers to.
    engine::InputSystem::Get().Reset();
    mouse = &engine::InputSystem::Get().AddDevice<engine::Mouse>();
    engine::InputFrameSystem::Ensure();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
    camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    // Marks it as the main camera; Build also hands it to the canvas as its WorldCamera.
    camera->MainCamera = true;
  }
  void TearDown() override {
    engine::InputSystem::Get().Reset();
    LinkClickTest::TearDown();
  }
  // A label on a canvas of `mode`; world canvases stand 10 m ahead of the camera.
  void Build(engine::ui::RenderMode mode, const std::string& id) {
    // The old canvas must be gone at once and not at the end of the frame, or its label could
    // still lie under the mouse and take the click meant for the new one.
    if (root) engine::DestroyImmediate(&root->GetGameObject());
    root = &RectTransform::Create("Canvas");
    auto* canvas = root->GetGameObject().AddComponent<engine::ui::Canvas>();
    canvas->Mode = mode;
    canvas->WorldCamera = camera;
    canvas->PlaneDistance = 10;
    // At a scale of 0.01 the 800 x 600 canvas measures 8 x 6 in world units. The shift off the
    // camera's axis makes the test fail if the hit test ignores the canvas position.
    if (mode == engine::ui::RenderMode::WorldSpace) {
      root->SetSizeDelta({800, 600});
      root->SetLocalScale(engine::Vec3(0.01f));
      root->SetPosition({0.5f, -0.3f, 10});
    }
    engine::ui::Canvas::UpdateAll();
    RectTransform& rt = RectTransform::Create("Label", root);
    rt.SetSizeDelta({600, 40});
    text = rt.GetGameObject().AddComponent<Text>();
    text->SetFontSize(20);
    text->SetAlignment(engine::ui::TextAnchor::MiddleLeft);
    text->SetText("<link=\"" + id + "\">open it</link> and plain words");
    rt.GetGameObject().AddComponent<TextLinkClickHandler>();
    // Runs a frame so that the new label is set up in its canvas, then builds the mesh whose
    // layout Screen reads.
    Frames(1);
    text->Mesh();
  }
  // The screen point over the link's first glyphs or the plain words' last ones.
  Vec2 Screen(bool link) {
    float x = link ? INFINITY : -INFINITY;
    for (auto& q : text->LastLayout().quads) {
      const float mid = (q.cellMin.x + q.cellMax.x) / 2;
      if (link && q.style.link == 0) x = std::min(x, mid);
      if (!link && q.style.link < 0) x = std::max(x, mid);
    }
    // The glyph's place in the label, counted from its centre, goes through the label's world
    // matrix. This takes in the canvas scale and shift; y is 0 because the line is centred
    // vertically.
    const engine::Vec3 world = text->GetTransform().LocalToWorldMatrix() * engine::Vec4(-300 + x, 0, 0, 1);
    auto* canvas = engine::ui::Canvas::Of(text->GetTransform());
    // Uses the canvas's own event camera for the projection, so one helper serves the three render
    // modes.
    return engine::ui::screen_math::WorldToScreenPoint(canvas->EventCamera(), world);
  }
  // Sends one mouse state and runs a frame to process it. It starts from a copy of the current
  // state, so controls other than position and left button keep their values. A click takes two
  // calls, down and then up.
  void MouseAt(Vec2 p, bool down) {
    engine::DeviceState s = mouse->CopyState();
    s[mouse->Position().Slot()] = p;
    s[mouse->LeftButton().Slot()] = Vec2(down ? 1.0f : 0.0f, 0.0f);
    engine::InputSystem::Get().QueueStateEvent(*mouse, s);
    Frames(1);
  }
  engine::Mouse* mouse = nullptr;
  engine::Camera* camera = nullptr;
  // Null until the first Build, which is why Build tests it before destroying the old canvas.
  RectTransform* root = nullptr;
};

TEST_F(LinkCanvasTest, LinksOpenOnEveryKindOfCanvas) {
  using engine::ui::RenderMode;
  for (RenderMode mode : {RenderMode::ScreenSpaceOverlay, RenderMode::ScreenSpaceCamera, RenderMode::WorldSpace}) {
    const int m = static_cast<int>(mode);
    Build(mode, "https://example.org/strideon");
    // Starts the count afresh for this mode, so the later checks for one opened link hold in the
    // second and third round too.
    opened.clear();
    const Vec2 link = Screen(true), plain = Screen(false);
    // Catches a label without matching glyphs, where Screen returns an infinite coordinate. The
    // test stops here instead of moving the mouse there.
    ASSERT_TRUE(std::isfinite(link.x) && std::isfinite(link.y)) << m;
    engine::LogCapture log;
    MouseAt(link, true);
    MouseAt(link, false);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/strideon"})) << "mode " << m;
    MouseAt(plain, true);
    MouseAt(plain, false);
    EXPECT_EQ(opened.size(), 1u) << "plain words open nothing, mode " << m;
    EXPECT_TRUE(log.Contains("Caught a click")) << m;
    // A press elsewhere released over the link is no click.
    log.Clear();
    // The button goes down in a corner away from the label, is held while moving onto the link and
    // is let go there. Press and release have different targets, so no click may reach the
    // handler.
    MouseAt({5, 5}, true);
    MouseAt(link, true);
    MouseAt(link, false);
    EXPECT_EQ(opened.size(), 1u) << "mode " << m;
    EXPECT_FALSE(log.Contains("Caught a click")) << "mode " << m;

    // Same canvas mode with a refused id. The opened list still holds the one link from above, so
    // it must stay at 1, with a single warning for the click.
    Build(mode, "file:///etc/hostname");
    log.Clear();
    MouseAt(Screen(true), true);
    MouseAt(Screen(true), false);
    EXPECT_EQ(opened.size(), 1u) << "a file: id is refused, mode " << m;
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << m;
  }
}

}  // namespace
}  // namespace Varnholt::Utils
