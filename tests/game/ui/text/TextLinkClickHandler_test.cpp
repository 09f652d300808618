// Link clicks on an overlay canvas: the recorder stands in for the browser.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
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

class LinkClickTest : public engine::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Engine::Get().SetHeadless(false);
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
    engine::ui::Canvas::UpdateAll();
    RectTransform& rt = RectTransform::Create("Label", &root);
    rt.SetSizeDelta({600, 40});
    text = rt.GetGameObject().AddComponent<Text>();
    text->SetFontSize(20);
    text->SetAlignment(engine::ui::TextAnchor::MiddleLeft);
    text->SetText("<link=\"" + id + "\">open it</link> and plain words");
    text->Mesh();
    return *rt.GetGameObject().AddComponent<TextLinkClickHandler>();
  }
  // Screen points over the link and over the plain words.
  Vec2 Over(bool link) {
    const engine::Vec3 centre = text->GetRectTransform().Position();
    float x = link ? INFINITY : -INFINITY;
    for (auto& q : text->LastLayout().quads) {
      float mid = (q.cellMin.x + q.cellMax.x) / 2;
      if (link && q.style.link == 0) x = std::min(x, mid);
      if (!link && q.style.link < 0) x = std::max(x, mid);
    }
    return {centre.x - 300 + x, centre.y};
  }
  void Click(TextLinkClickHandler& h, Vec2 at) {
    engine::PointerEventData d{};
    d.position = at;
    h.OnPointerClick(d);
  }
  std::vector<std::string> opened;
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
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_TRUE(log.Contains("Caught a click..."));
}

TEST_F(LinkClickTest, RefusedIdsAreLoggedAndNothingOpens) {
  for (const char* id : {"file:///etc/passwd", "javascript:alert(1)", "strideon://x", "https://a b"}) {
    TextLinkClickHandler& h = Label(id);
    engine::LogCapture log;
    Click(h, Over(true));
    EXPECT_TRUE(opened.empty()) << id;
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << id;
    h.GetGameObject().SetActive(false);
  }
}

}  // namespace
}  // namespace Varnholt::Utils
