// Which addresses the URL opener opens, and the reason it gives for the rest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/runtime/Engine.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

// Replaces the real opener with one that records addresses in opened and reports success, so no
// browser starts.
class UrlOpenerTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Engine::Get().SetHeadless(false);
    UrlOpener::SetBackendForTests([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    // The backend holds this fixture's this pointer, so it must be gone before the fixture is.
    UrlOpener::SetBackendForTests(nullptr);
    Engine::Get().SetHeadless(true);
    EngineFixture::TearDown();
  }
  std::vector<std::string> opened;
};

TEST_F(UrlOpenerTest, RefusalsNameTheirReason) {
  struct Case {
    std::string url;
    const char* reason;  // null: opened
  };
  // The long address is 20 + 2030 = 2050 characters, two over the limit. The upper-case scheme
  // must be accepted and handed on unchanged.
  const Case cases[] = {
      {"https://example.org/a?b=c", nullptr},
      {"HTTP://Example.org", nullptr},
      {"", "empty"},
      {"https://example.org/" + std::string(2030, 'a'), "longer than 2048"},
      {"https://a b", "space or a control character"},
      {"https://a\nb", "space or a control character"},
      {"file:///etc/passwd", "only http and https"},
      {"javascript:alert(1)", "only http and https"},
      {"strideon://open", "only http and https"},
      {"https://", "no host"},
  };
  for (const Case& c : cases) {
    opened.clear();
    // Made anew for each case, so the count of one warning below cannot include an earlier
    // refusal.
    LogCapture log;
    const bool ok = UrlOpener::Open(c.url);
    EXPECT_EQ(ok, c.reason == nullptr) << c.url;
    if (c.reason) {
      EXPECT_TRUE(opened.empty()) << c.url;
      // Stops the test if no warning came, because the checks below read the first line.
      ASSERT_EQ(log.Count(LogLevel::Warning), 1) << c.url;
      EXPECT_TRUE(log.Contains(c.reason)) << log.Lines().front().text;
      // One line, never the whole of a long address.
      EXPECT_EQ(log.Lines().front().text.find('\n'), std::string::npos);
      // The long address alone would exceed this, so the warning has to shorten it.
      EXPECT_LT(log.Lines().front().text.size(), 300u);
    } else {
      EXPECT_EQ(opened, std::vector<std::string>{c.url});
    }
  }
}

}  // namespace
}  // namespace engine
