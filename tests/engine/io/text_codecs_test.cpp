#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/Base64.h"
#include "engine/io/Utf16.h"

namespace engine::test {
namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(Base64, EncodesTheStandardVectors) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"}, {"\xff\xfe\xfd", "//79"},
  };
  for (auto [plain, coded] : cases) {
    EXPECT_EQ(io::Base64Encode(Bytes(plain)), coded);
    std::vector<uint8_t> back;
    ASSERT_TRUE(io::Base64Decode(coded, back)) << coded;
    EXPECT_EQ(back, Bytes(plain));
  }
}

TEST(Base64, DecodingIsStrict) {
  const char* bad[] = {
      "Zg",        // no padding
      "Zg=",       // length not a multiple of 4
      "Zh==",      // unused bits set
      "Zm9=",      // unused bits set
      "Z===",      // three padding characters
      "Zg==Zg==",  // padding before the end
      "Zm 9v",     // white space
      "Zm9v\n",    // line break
      "Zm-v",      // URL alphabet
      "=Zg=",
  };
  for (const char* text : bad) {
    std::vector<uint8_t> out{1, 2, 3};
    EXPECT_FALSE(io::Base64Decode(text, out)) << text;
    EXPECT_TRUE(out.empty());
  }
}

TEST(Utf16, RoundTripsEveryKindOfCharacter) {
  const std::string text = "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\"";  // a, e-acute, euro, emoji, quote
  std::vector<uint8_t> le;
  ASSERT_TRUE(io::Utf8ToUtf16Le(text, le));
  const std::vector<uint8_t> want = {0x61, 0, 0xE9, 0, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE, 0x22, 0};
  EXPECT_EQ(le, want);
  std::string back;
  ASSERT_TRUE(io::Utf16LeToUtf8(le.data(), le.size(), back));
  EXPECT_EQ(back, text);
}

TEST(Utf16, MalformedInputFails) {
  std::string out;
  const std::vector<std::vector<uint8_t>> badUnits = {
      {0x61},                    // odd length
      {0x61, 0, 0x62},           // odd length
      {0x3D, 0xD8},              // high surrogate at the end
      {0x3D, 0xD8, 0x61, 0},     // high surrogate before a plain unit
      {0x00, 0xDE, 0x61, 0},     // low surrogate alone
  };
  for (auto& b : badUnits) EXPECT_FALSE(io::Utf16LeToUtf8(b.data(), b.size(), out));
  std::vector<uint8_t> le;
  const char* badUtf8[] = {"\x80", "\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xc3"};
  for (const char* s : badUtf8) EXPECT_FALSE(io::Utf8ToUtf16Le(s, le)) << s;
}

}  // namespace
}  // namespace engine::test
