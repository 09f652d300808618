/*
 * Checks how rich text markup becomes styled spans, link records and plain text. A table of inputs
 * goes through Parse and comes back from Describe as compact strings, so span borders and styles
 * are compared in one step. Separate tests cover what those strings leave out: exact colours, link
 * ids and texts, size limits under deep nesting, and markup that must stay literal.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

namespace engine::ui {
namespace {

// Spans as "text|flags" where flags are b, i, c (coloured), s<size>, l<link>.
std::string Describe(const ParsedText& p) {
  std::string out;
  for (const auto& sp : p.spans) {
    out += "[" + sp.text + "|";
    if (sp.style.bold) out += "b";
    if (sp.style.italic) out += "i";
    if (sp.style.hasColor) out += "c";
    // The tests parse at base size 14, so only a changed size is printed: 50% of 14 shows as s7.
    if (sp.style.size != 14) out += "s" + std::to_string(static_cast<int>(sp.style.size));
    if (sp.style.link >= 0) out += "l" + std::to_string(sp.style.link);
    out += "]";
  }
  return out;
}

TEST(RichText, Table) {
  struct Case {
    const char* in;
    const char* spans;
  };
  // In the crossed b and i case the closing b meets an open i, so it stays as text in bold italic,
  // and the closing i still works.
  const Case cases[] = {
      {"plain", "[plain|]"},
      {"a<b>bold</b>c", "[a|][bold|b][c|]"},
      {"<b>x<i>y</i></b>", "[x|b][y|bi]"},
      {"<color=red>r</color>", "[r|c]"},
      {"<color=#00ff0080>g</color>", "[g|c]"},
      {"<size=20>big</size><size=50%>half</size>", "[big|s20][half|s7]"},
      {"<size=9000>huge</size>", "[huge|s512]"},
      {"<size=0>tiny</size>", "[tiny|s1]"},
      {"<link=\"home\">go</link> now", "[go|l0][ now|]"},
      // Bad tags show as text; open tags end with the text.
      {"<blink>x</blink>", "[<blink>x</blink>|]"},
      {"<color=nope>x</color>", "[<color=nope>x</color>|]"},
      {"<size=abc>x", "[<size=abc>x|]"},
      {"a</b>", "[a</b>|]"},
      {"<b>open", "[open|b]"},
      {"<b><i>x</b></i>", "[x</b>|bi]"},
      {"a < b > c", "[a < b > c|]"},
      {"<b", "[<b|]"},
      {"&lt;b&gt; &amp; &x", "[<b> & &x|]"},
  };
  for (const auto& c : cases) EXPECT_EQ(Describe(RichText::Parse(c.in, 14, true)), c.spans) << c.in;
}

TEST(RichText, ColoursLinksAndNesting) {
  auto p = RichText::Parse("<color=#FF000080>x</color><color=green>y</color>", 14, true);
  ASSERT_EQ(p.spans.size(), 2u);
  EXPECT_EQ(p.spans[0].style.color, Vec4(1, 0, 0, 128 / 255.0f));
  EXPECT_EQ(p.spans[1].style.color, Vec4(0, 128 / 255.0f, 0, 1));

  p = RichText::Parse("see <link=\"a\">one</link> and <link=b><b>two</b></link>", 14, true);
  ASSERT_EQ(p.links.size(), 2u);
  EXPECT_EQ(p.links[0].id, "a");
  EXPECT_EQ(p.links[0].text, "one");
  EXPECT_EQ(p.links[1].id, "b");
  EXPECT_EQ(p.links[1].text, "two");
  EXPECT_EQ(p.links[1].index, 1);
  EXPECT_EQ(p.Plain(), "see one and two");

  // Nesting is bounded: deeper tags show as text, and sizes stay in bounds.
  std::string deep;
  // Doubling 14 six times gives 896, past the 512 where the table's size 9000 stops, so the cap
  // matters long before the hundredth tag.
  for (int i = 0; i < 100; ++i) deep += "<size=200%>";
  deep += "x";
  p = RichText::Parse(deep, 14, true);
  EXPECT_NE(p.Plain().find("<size=200%>"), std::string::npos);
  for (auto& sp : p.spans) EXPECT_LE(sp.style.size, RichText::kMaxSize);
}

TEST(RichText, EscapedAndPlainTextShowAsTheyStand) {
  // The entity at the end makes Escape handle the ampersand too; left alone, it would decode to a
  // less-than sign and the round trip would fail.
  const std::string hostile = "<b>not bold</b> <size=500>&lt;";
  auto p = RichText::Parse(RichText::Escape(hostile), 14, true);
  EXPECT_EQ(p.Plain(), hostile);
  EXPECT_EQ(p.spans.size(), 1u);
  p = RichText::Parse(hostile, 14, false);
  EXPECT_EQ(p.Plain(), hostile);
  EXPECT_FALSE(p.spans[0].style.bold);
}

}  // namespace
}  // namespace engine::ui
