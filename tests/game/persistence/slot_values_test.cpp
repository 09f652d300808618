/*
 * Checks how a save slot keeps its values and how slots get their keys. Floats are stored as
 * strings, so a test can write any text with SetString and see what GetFloat makes of it. The
 * accessors work on one static current slot, which NewSave replaces and which the first access
 * creates if there is none.
 */
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/persistence/SaveSystem.h"
#include "tests/support/SaveFixture.h"

namespace engine::test {
namespace {

using Varnholt::Strideon::IO::SaveSystem;

class SlotValues : public SaveFixture {};

// For example, 1.0f has the bits 0x3F800000, stored as the bytes 00 00 80 3F, whose base64 is
// "AACAPw==".
TEST_F(SlotValues, FloatsAreStoredAsBase64OfTheirLittleEndianBits) {
  struct Case {
    uint32_t bits;
    const char* text;
  } cases[] = {
      {std::bit_cast<uint32_t>(1.0f), "AACAPw=="},
      {std::bit_cast<uint32_t>(12.5f), "AABIQQ=="},
      {std::bit_cast<uint32_t>(std::numeric_limits<float>::infinity()), "AACAfw=="},
      {std::bit_cast<uint32_t>(-0.0f), "AAAAgA=="},
      {0x7FC00000u, "AADAfw=="},  // quiet NaN
      {1u, "AQAAAA=="},           // smallest denormal
  };
  SaveSystem::NewSave("ABCDEFGH");
  for (const Case& c : cases) {
    SaveSystem::SetFloat("v", std::bit_cast<float>(c.bits));
    EXPECT_EQ(SaveSystem::GetString("v", ""), c.text);
    // Bits are compared instead of floats because NaN is unequal to itself and -0.0 equals 0.0.
    // The default of 7 is not among the cases, so falling back to it would show.
    EXPECT_EQ(std::bit_cast<uint32_t>(SaveSystem::GetFloat("v", 7.0f)), c.bits) << c.text;
  }
}

TEST_F(SlotValues, AbsentShortOrInvalidTextGivesTheDefault) {
  SaveSystem::NewSave("ABCDEFGH");
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(SaveSystem::GetFloat("T1_bestTime", inf), inf);
  // "AACA" is well-formed base64 but gives only three bytes, one short of a float. Others fail on
  // their padding, a trailing character or a space.
  const char* bad[] = {"", "AAA=", "AACA", "AACAPw=", "AACAPw==x", "not base64", "AAC APw="};
  for (const char* text : bad) {
    SaveSystem::SetString("v", text);
    EXPECT_EQ(SaveSystem::GetFloat("v", -3.0f), -3.0f) << "'" << text << "'";
  }
  // More than 4 bytes: the first four count.
  SaveSystem::SetString("v", "AACAPwAA");
  EXPECT_EQ(SaveSystem::GetFloat("v", 0.0f), 1.0f);
}

// The lists, the desktop and the run read the same damaged value again and again: it is
// named in one line, with its slot and key.
TEST_F(SlotValues, ADamagedValueReadAgainAndAgainIsNamedOnce) {
  SaveSystem::NewSave("DMGD0001");
  SaveSystem::SetString("damagedOnce", "not base64");
  LogCapture log;
  // Every read must still return the default; only the warning is held back after the first.
  for (int read = 0; read < 3; ++read) EXPECT_EQ(SaveSystem::GetFloat("damagedOnce", 2.0f), 2.0f);
  ASSERT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_NE(log.Lines().front().text.find("DMGD0001"), std::string::npos) << log.Lines().front().text;
  EXPECT_NE(log.Lines().front().text.find("damagedOnce"), std::string::npos);
}

TEST_F(SlotValues, StringsReplaceAndHasKeyTellsPresence) {
  SaveSystem::NewSave("ABCDEFGH");
  EXPECT_FALSE(SaveSystem::HasKey("windowStates"));
  SaveSystem::SetString("windowStates", "a");
  SaveSystem::SetString("windowStates", "b");
  EXPECT_TRUE(SaveSystem::HasKey("windowStates"));
  EXPECT_EQ(SaveSystem::GetString("windowStates", "x"), "b");
  EXPECT_EQ(SaveSystem::GetString("other", "fallback"), "fallback");
  // One entry remains: the second write replaced the first, and asking for absent keys added none.
  EXPECT_EQ(SaveSystem::CurrentSave().Data.Count(), 1);
}

TEST_F(SlotValues, AnAccessorBeforeAnyLoadMakesAnEmptySlotWithARandomKey) {
  // Even this question about a key creates the slot, whose key is eight capitals or digits.
  EXPECT_FALSE(SaveSystem::HasKey("playTime"));
  const std::string key = SaveSystem::CurrentKey();
  EXPECT_TRUE(std::regex_match(key, std::regex("^[A-Z0-9]{8}$"))) << key;
  EXPECT_EQ(SaveSystem::CurrentKey(), key) << "the slot made stays the current one";
}

TEST_F(SlotValues, NewSaveDrawsKeysFromAllThirtySixCharacters) {
  std::set<char> seen;
  // 200 keys of eight characters make 1600 draws. With even odds, the chance of missing any of the
  // 36 characters is far below one in a trillion.
  for (int i = 0; i < 200; ++i) {
    SaveSystem::NewSave();
    for (char c : SaveSystem::CurrentKey()) seen.insert(c);
    EXPECT_EQ(SaveSystem::CurrentSave().Data.Count(), 0);
  }
  EXPECT_EQ(seen.size(), 36u);
  EXPECT_EQ(SaveSystem::RandomKey(3).size(), 3u);
}

TEST_F(SlotValues, NewSaveRefusesKeysOutsideTheRules) {
  SaveSystem::NewSave("GOODKEY1");
  // A key is eight characters from A-Z and 0-9, or exactly "TimeAttack", so the lower-case
  // spelling fails. A refused key leaves the current slot in place.
  const char* bad[] = {"short", "abcdefgh", "ABCDEFGHI", "../../x", "ABCD EFG", "", "timeattack"};
  for (const char* key : bad) {
    SaveSystem::NewSave(std::string(key));
    EXPECT_EQ(SaveSystem::CurrentKey(), "GOODKEY1") << key;
  }
  SaveSystem::NewSave(std::string("TimeAttack"));
  EXPECT_EQ(SaveSystem::CurrentKey(), "TimeAttack");
}

}  // namespace
}  // namespace engine::test
