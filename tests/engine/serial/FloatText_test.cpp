// The plain records' float text: shortest digits that read back bit for bit, in the JSON
// library's number layout.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <algorithm>
#include <limits>
#include <random>
#include <string>

#include "engine/serial/FloatText.h"

namespace {

std::string Text(float f) {
  char buf[engine::kFloatTextCapacity];
  return std::string(buf, engine::FloatText(f, buf));
}

TEST(FloatText, Layouts) {
  const std::pair<float, const char*> cases[] = {
      {0.0f, "0.0"},          {-0.0f, "-0.0"},         {1.0f, "1.0"},           {0.4f, "0.4"},
      {-3.7487066f, "-3.7487066"},  // the JSON library's own double text is -3.7487066000000002
      {0.22907719f, "0.22907719"},  {123.5f, "123.5"},   {1e-4f, "0.0001"},       {1e-5f, "1e-05"},
      {1.5e-7f, "1.5e-07"},   {70613072.0f, "70613070.0"}, {1e15f, "1e+15"},     {1.5e20f, "1.5e+20"},
      {3.4028235e38f, "3.4028235e+38"}, {std::numeric_limits<float>::denorm_min(), "1e-45"}};
  for (auto [f, text] : cases) EXPECT_EQ(Text(f), text) << f;
}

// The significant digits of a number's text, without leading or trailing zeros.
std::string Significant(const std::string& text) {
  std::string d;
  for (char c : text.substr(0, text.find('e')))
    if (c >= '0' && c <= '9') d += c;
  d.erase(0, std::min(d.find_first_not_of('0'), d.size()));
  while (!d.empty() && d.back() == '0') d.pop_back();
  return d;
}

TEST(FloatText, EveryFloatReadsBackWithItsShortestDigits) {
  std::mt19937 rng(12);
  for (int i = 0; i < 2000000; ++i) {
    const uint32_t u = rng();
    float f;
    std::memcpy(&f, &u, 4);
    if (!std::isfinite(f)) continue;
    const std::string t = Text(f);
    float back = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), back);
    ASSERT_EQ(r.ptr, t.data() + t.size()) << t;
    ASSERT_EQ(std::memcmp(&back, &f, 4), 0) << t;
    char shortest[32];
    auto s = std::to_chars(shortest, shortest + 32, f, std::chars_format::scientific);
    ASSERT_EQ(Significant(t), Significant(std::string(shortest, s.ptr))) << t;
  }
}

}  // namespace
