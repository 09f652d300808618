// Replay files: the committed golden file, the direct writer against JsonUtil, the
// rotation round trip, and every kind of bad input a file from outside can hold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/io/Utf16.h"
#include "engine/math/Math.h"
#include "game/core/JsonUtil.h"
#include "game/modes/ReplayFile.h"
#include "game/persistence/RecordCodec.h"

namespace {

using namespace Varnholt::Strideon::Gameplay::Managers;
using Varnholt::Utils::JsonUtil;

// The name follows the pattern that ReplayPath builds, key, "_replay_", task code, so this file's
// key is AB12CD34 and its task T01_Walk.
const std::string kGolden = std::string(STRIDEON_TEST_DIR) + "/game/modes/fixtures/AB12CD34_replay_T01_Walk";

// Binary mode keeps every byte as stored. A file that can't be opened gives an empty vector and no
// error, which is why the golden test first asserts that it got something.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// What the golden file holds: one frame of one puppet with two limbs.
Replay GoldenReplay() {
  // These values are compared exactly with the committed file, so a change here needs a matching
  // file.
  Replay r;
  r.Task = "T01_Walk";
  r.Score = 87.5f;
  r.Time = 5.84f;
  r.Owner = "player-7f3a";
  ActorState s;
  s.ActorId = 0;
  s.Limbs.push_back({{0.1f, 1.25f, -3.0f}, {90.0f, 0.5f, 359.0f}});
  s.Limbs.push_back({{0.12f, 0.8f, -2.95f}, {0.0f, 270.25f, 12.5f}});
  r.Frames.push_back({{s}});
  return r;
}

// A replay of random poses of `puppets` puppets.
Replay RandomReplay(uint32_t seed, int frames, int puppets, int limbs) {
  // Both the seed and the ranges keep a replay repeatable and inside the reader's bound of 1e5, so
  // the same data can serve the writer tests and the round trips.
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> pos(-60.0f, 60.0f), rot(0.0f, 360.0f);
  Replay r;
  r.Task = "Eval_0012";
  r.Score = pos(rng);
  r.Time = std::fabs(pos(rng));
  // A non-ASCII letter, quotes, a backslash and a newline, so that the writer has to deal with
  // escapes and multi-byte text.
  r.Owner = "p\u00e9-\"x\"\\\n";
  for (int f = 0; f < frames; ++f) {
    ReplayFrame& frame = r.Frames.emplace_back();
    for (int a = 0; a < puppets; ++a) {
      ActorState& s = frame.ActorStates.emplace_back();
      s.ActorId = a;
      for (int j = 0; j < limbs; ++j)
        s.Limbs.push_back({{pos(rng), pos(rng) / 100.0f, pos(rng) * 1e-4f}, {rot(rng), rot(rng), rot(rng)}});
    }
  }
  return r;
}

// Builds file bytes step by step, apart from EncodeReplay, so it can serve as the yardstick for it
// and can also wrap broken JSON that EncodeReplay would never write. The key is applied to the
// UTF-16 units before they are split into little-endian bytes.
std::vector<uint8_t> Encode(const std::string& json, const std::string& key) {
  std::u16string units;
  EXPECT_TRUE(engine::io::Utf8ToUtf16(json, units));
  Varnholt::Strideon::IO::ApplyKeyedTransform(units, key);
  return engine::io::Utf16ToLeBytes(units);
}

// Wraps the text under a valid key, so a refusal comes from the JSON and not from the decryption.
std::optional<Replay> DecodeJson(const std::string& json, std::string* why = nullptr) {
  auto bytes = Encode(json, "AB12CD34");
  return DecodeReplay(bytes.data(), bytes.size(), "AB12CD34", why);
}

TEST(ReplayFile, GoldenFileDecodesAndEncodesBackByteForByte) {
  const auto golden = ReadAll(kGolden);
  ASSERT_FALSE(golden.empty());
  auto decoded = DecodeReplay(golden.data(), golden.size(), "AB12CD34");
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, GoldenReplay());

  std::vector<uint8_t> again;
  ASSERT_TRUE(EncodeReplay(*decoded, "AB12CD34", again));
  // Decoding alone would accept a different spelling of the same values. Comparing bytes also pins
  // the member order, the number text and the keyed transform, on which existing files depend.
  EXPECT_EQ(again, golden);
}

TEST(ReplayFile, GoldenFileUnderAnotherKeyIsNoReplay) {
  // A wrong key must give an empty result and not a garbled replay. The first key differs from the
  // right one in its last character only.
  const auto golden = ReadAll(kGolden);
  for (const char* key : {"AB12CD35", "TimeAttack", "ZZZZZZZZ"})
    EXPECT_FALSE(DecodeReplay(golden.data(), golden.size(), key)) << key;
}

TEST(ReplayFile, DirectWriterEqualsJsonUtil) {
  EXPECT_EQ(ReplayJson(GoldenReplay()), JsonUtil::Serialize(GoldenReplay(), false));
  // A default replay covers the empty strings and the empty frame list.
  EXPECT_EQ(ReplayJson(Replay{}), JsonUtil::Serialize(Replay{}, false));
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    const Replay r = RandomReplay(seed, 40, 2, 16);
    EXPECT_EQ(ReplayJson(r), JsonUtil::Serialize(r, false)) << seed;
  }
  // Values whose text takes every layout: whole, tiny, huge, negative zero, exponents,
  // and the non-finite ones the codec writes as strings or null.
  const float odd[] = {0.0f, -0.0f, 1.0f, 1e-5f, 1.5e-7f, 123456789.0f, 3.4e38f, -1e21f, 16777217.0f,
                       0.30000001f, std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
  // Each value also goes in negated and halved, so the list reaches further than it looks: half of
  // the smallest denormal, for example, rounds to zero.
  for (float f : odd) {
    Replay r;
    r.Score = f;
    r.Time = -f;
    r.Frames.push_back({{ActorState{3, {ReplayLimb{{f, -f, f * 0.5f}, {f, f, f}}}}}});
    EXPECT_EQ(ReplayJson(r), JsonUtil::Serialize(r, false)) << f;
  }
  // Random bit patterns over every finite float.
  std::mt19937 rng(7);
  // All limbs go into one state, far over the reader's limit of 64. That is fine here because only
  // the two writers are compared and nothing is decoded.
  Replay bits;
  ActorState& s = bits.Frames.emplace_back().ActorStates.emplace_back();
  for (int i = 0; i < 20000; ++i) {
    // The bits are copied in unchanged and not filtered, so patterns with all exponent bits set,
    // infinities and NaNs, come up too and must also match.
    uint32_t u[3] = {static_cast<uint32_t>(rng()), static_cast<uint32_t>(rng()), static_cast<uint32_t>(rng())};
    ReplayLimb l;
    std::memcpy(&l.Position.x, &u[0], 4);
    std::memcpy(&l.Position.y, &u[1], 4);
    std::memcpy(&l.Position.z, &u[2], 4);
    s.Limbs.push_back(l);
  }
  EXPECT_EQ(ReplayJson(bits), JsonUtil::Serialize(bits, false));
}

TEST(ReplayFile, FileBytesAreJsonUtilsTextThroughTheTransform) {
  // Long enough to be written in many pieces; keys whose pattern lengths do not divide them.
  Replay r = RandomReplay(5, 300, 2, 16);
  r.Owner = "player-7f3a";
  // The key lengths are 1, 8, 10 and 28. If the writer lost its place in the key's pattern between
  // two pieces, the bytes would differ from there on.
  for (const std::string key : {"A", "AB12CD34", "TimeAttack", "Slot_With_A_Long_Key_1234567"}) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodeReplay(r, key, bytes));
    EXPECT_EQ(bytes, Encode(JsonUtil::Serialize(r, false), key)) << key;
  }
}

TEST(ReplayFile, EncodeThenDecodeIsBitExact) {
  const Replay r = RandomReplay(11, 60, 3, 16);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(EncodeReplay(r, "TimeAttack", bytes));
  auto back = DecodeReplay(bytes.data(), bytes.size(), "TimeAttack");
  ASSERT_TRUE(back);
  // Compared without a tolerance: the text written for a float must hold enough digits to read
  // back as the same float.
  EXPECT_EQ(*back, r);
  // The JSON library's reading of the same text gives the same record.
  EXPECT_EQ(JsonUtil::Deserialize<Replay>(ReplayJson(r)), r);
}

// As many frames as a recording may hold, every number at its longest text within what
// the reader takes: the file still fits and reads back.
TEST(ReplayFile, TheLongestRecordingAllowedStillReadsBack) {
  const std::size_t limbs = 21;
  const std::size_t frames = MostRecordedFrames(1, limbs);
  // Guards against a limit so low that the test would pass without ever getting near the file size
  // cap.
  ASSERT_GT(frames, 1000u);
  Replay r;
  r.Task = "Eval_0012";
  // Exactly the longest string the reader accepts; the letters are ASCII, so one character is one
  // UTF-16 unit.
  r.Owner = std::string(kMaxReplayStringUnits, 'o');
  r.Score = -1.2345679e-05f;
  ActorState s;
  for (std::size_t j = 0; j < limbs; ++j)
    s.Limbs.push_back({{-1.2345679e-05f, -9.8765434e-06f, -1.1754944e-38f}, {-99999.992f, -1.2345679e-05f, -3.4567891e-07f}});
  r.Frames.assign(frames, ReplayFrame{{s}});
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(EncodeReplay(r, "TimeAttack", bytes));
  // DecodeReplay refuses larger input outright, so a recording over this cap could be written but
  // never played. MostRecordedFrames has to allow for the longest number text to prevent that.
  EXPECT_LE(bytes.size(), kMaxReplayFileBytes);
  std::string error;
  auto back = DecodeReplay(bytes.data(), bytes.size(), "TimeAttack", &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->Frames.size(), frames);
}

TEST(ReplayFile, ReaderTakesWhatJsonUtilTakes) {
  // Members in any order, unknown ones skipped, missing ones at their defaults,
  // vectors as arrays, escapes in strings, white space.
  const std::string json =
      " { \"Owner\" : \"\\u0041\\ud83d\\ude00\", \"Extra\": [1, {\"a\": [true, false, null]}, \"s\"],"
      " \"Frames\": [ {\"ActorStates\": [{\"Limbs\": [{\"Rotation\": [1, 2e1, -3.5E-1]}], \"ActorId\": 2}]}],"
      " \"Task\": \"T\\/1\" }\n";
  auto r = DecodeJson(json);
  ASSERT_TRUE(r);
  // Agreement with the JSON library comes first; the literal values below then catch a mistake
  // that both readers might share.
  EXPECT_EQ(*r, JsonUtil::Deserialize<Replay>(json));
  // The two escapes are a surrogate pair and must join into one character, four bytes in UTF-8.
  EXPECT_EQ(r->Owner, "A\xF0\x9F\x98\x80");
  EXPECT_EQ(r->Task, "T/1");
  ASSERT_EQ(r->Frames.size(), 1u);
  EXPECT_EQ(r->Frames[0].ActorStates[0].ActorId, 2);
  EXPECT_EQ(r->Frames[0].ActorStates[0].Limbs[0].Rotation, engine::Vec3(1.0f, 20.0f, -0.35f));
  // Score is absent from the text and so stays at its default.
  EXPECT_EQ(r->Score, 0.0f);

  // A member given twice: the last one whole, as the JSON library keeps it.
  const std::string twice =
      "{\"Frames\":[{\"ActorStates\":[{\"ActorId\":0,\"Limbs\":[{\"Rotation\":{\"x\":1,\"y\":2,\"z\":3},"
      "\"Rotation\":{\"x\":4,\"x\":5}}]}]}],\"Task\":\"A\",\"Task\":\"B\"}";
  auto again = DecodeJson(twice);
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, JsonUtil::Deserialize<Replay>(twice));
  // The second Rotation replaces the first whole, so y and z fall back to 0 and do not keep 2 and
  // 3. Inside it, the later x of 5 wins over 4.
  EXPECT_EQ(again->Frames[0].ActorStates[0].Limbs[0].Rotation, engine::Vec3(5.0f, 0.0f, 0.0f));
  EXPECT_EQ(again->Task, "B");
}

// Numbers in any decimal form (not only a float's shortest digits: long mantissas, many
// places, leading zeros, negative zero) read to the float JsonUtil reads ("-0" without a
// point is an integer there, so a zero of either sign).
TEST(ReplayFile, NumbersInAnyDecimalFormReadAsJsonUtilReadsThem) {
  // Picked by hand for the edges: signed zeros, exponents, more digits than a float can hold, and
  // whole numbers beyond the bound that must be refused.
  std::vector<std::string> texts = {"0",     "-0",         "-0.0",   "0.000",  "7",          "100000",
                                    "0.1",   "0.30000001", "1e-3",   "2.5E+1", "-99999.999", "123456789012345",
                                    "1234567890123456", "0.0000000000000000000001", "0.00000000000000000000001",
                                    "3.40282347", "9999.99999999999999", "0.1000000000000000055511151231257827"};
  std::mt19937 rng(11);
  for (int i = 0; i < 3000; ++i) {
    // Up to 18 digits with the point anywhere, some with leading zeros.
    std::string digits;
    const int n = 1 + static_cast<int>(rng() % 18);
    for (int d = 0; d < n; ++d) digits += static_cast<char>('0' + rng() % 10);
    // The point may fall before the first digit or after the last. Digits "0042" with the point at
    // 3 give "004", cut to "4", and then "4.2"; with the point at 4 the result is the whole number
    // "42".
    const std::size_t point = rng() % (digits.size() + 1);
    std::string t = digits.substr(0, point).empty() ? "0" : digits.substr(0, point);
    while (t.size() > 1 && t[0] == '0') t.erase(0, 1);
    if (point < digits.size()) t += "." + digits.substr(point);
    if (rng() % 2) t = "-" + t;
    texts.push_back(t);
  }
  for (const std::string& t : texts) {
    SCOPED_TRACE(t);
    // The same text goes in as a plain member, as a named vector component and as an array
    // element, so that every place that reads numbers is tried.
    const std::string json = "{\"Score\":" + t + ",\"Frames\":[{\"ActorStates\":[{\"ActorId\":0,\"Limbs\":[{\"Position\":{\"x\":" +
                             t + ",\"y\":0,\"z\":0},\"Rotation\":[" + t + ",0,0]}]}]}]}";
    const double value = std::strtod(t.c_str(), nullptr);
    auto r = DecodeJson(json);
    // The bound is judged on the double value, and exactly 100000 is still allowed. Longer random
    // numbers often land beyond it and end here.
    if (std::fabs(value) > 1e5) {
      EXPECT_FALSE(r) << "beyond the bound";
      continue;
    }
    ASSERT_TRUE(r);
    const Replay expected = JsonUtil::Deserialize<Replay>(json);
    EXPECT_EQ(*r, expected);
  }
  // Forms JSON does not have are no numbers.
  for (const char* bad : {".1", "-.5", "1.", "01", "-", "1e", "+1", "00.5", "-01"}) {
    SCOPED_TRACE(bad);
    // Every other member may be missing, so the number is the only thing in this text that can
    // cause the refusal.
    EXPECT_FALSE(DecodeJson(std::string("{\"Score\":") + bad + "}"));
  }
}

TEST(ReplayFile, RotationsRoundTripThroughEulerDegrees) {
  // Near x = ±90° the Euler angles lose one degree of freedom; the rotation survives.
  const engine::Vec3 cases[] = {{89.9f, 30.0f, 10.0f},  {90.0f, 45.0f, 0.0f},   {-90.0f, 120.0f, 33.0f},
                                {270.0f, 10.0f, 200.0f}, {-89.99f, 0.0f, 77.0f}, {12.0f, 359.5f, 181.0f}};
  for (const engine::Vec3& e : cases) {
    // Quaternions are compared, not angles, because near the poles several angle triples describe
    // one rotation and ToEuler may return another than the one given.
    const engine::Quat q = engine::math::FromEuler(e);
    Replay r;
    r.Frames.push_back({{ActorState{0, {ReplayLimb{{0, 0, 0}, engine::math::ToEuler(q)}}}}});
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodeReplay(r, "AB12CD34", bytes));
    auto back = DecodeReplay(bytes.data(), bytes.size(), "AB12CD34");
    ASSERT_TRUE(back);
    const engine::Quat q2 = engine::math::FromEuler(back->Frames[0].ActorStates[0].Limbs[0].Rotation);
    // q and -q are the same rotation, hence the absolute value. A dot product of 0.99999 allows a
    // difference of about half a degree.
    EXPECT_GT(std::fabs(glm::dot(q, q2)), 0.99999f) << e.x << " " << e.y << " " << e.z;
  }
}

// The outer object counts as the first level, so depth 17 means 16 arrays inside it. They sit
// under an unknown member, so the limit has to hold in skipped values too.
std::string Nest(int depth) {
  std::string s = "{\"Task\":\"T\",\"X\":";
  for (int i = 1; i < depth; ++i) s += "[";
  s += "0";
  for (int i = 1; i < depth; ++i) s += "]";
  return s + "}";
}

// Every frame and state is a copy of the same text, so each of the three counts can be pushed over
// its limit on its own.
std::string Frames(std::size_t frames, std::size_t states, std::size_t limbs) {
  std::string limb = "{\"Position\":{\"x\":1.0,\"y\":2.0,\"z\":3.0}}";
  std::string state = "{\"ActorId\":0,\"Limbs\":[";
  for (std::size_t i = 0; i < limbs; ++i) state += (i ? "," : "") + limb;
  state += "]}";
  std::string frame = "{\"ActorStates\":[";
  for (std::size_t i = 0; i < states; ++i) frame += (i ? "," : "") + state;
  frame += "]}";
  std::string s = "{\"Frames\":[";
  for (std::size_t i = 0; i < frames; ++i) {
    if (i) s += ',';
    s += frame;
  }
  return s + "]}";
}

// Takes the component as raw text, so that a case can pass things no float could hold, such as
// null or 1e999.
std::string Limb(const std::string& x) {
  return "{\"Frames\":[{\"ActorStates\":[{\"ActorId\":0,\"Limbs\":[{\"Position\":{\"x\":" + x + "}}]}]}]}";
}

TEST(ReplayFile, BadTextIsNoReplay) {
  struct Case {
    const char* name;
    std::string json;
  };
  // Each case breaks one rule, and the counted ones go just one past their limit. The escaped
  // string has 255 letters and two escapes, which makes 257 units.
  const Case cases[] = {
      {"empty", ""},
      {"not an object", "[]"},
      {"truncated", JsonUtil::Serialize(GoldenReplay(), false).substr(0, 120)},
      {"text after the record", "{} {}"},
      {"missing comma", "{\"Task\":\"a\" \"Score\":1}"},
      {"trailing comma", "{\"Task\":\"a\",}"},
      {"single quotes", "{'Task':'a'}"},
      {"leading zero", "{\"Score\":01}"},
      {"bare point", "{\"Score\":1.}"},
      {"depth over 16", Nest(17)},
      {"frames over 200000", Frames(200001, 0, 0)},
      {"states over 16 a frame", Frames(1, 17, 0)},
      {"limbs over 64 a state", Frames(1, 1, 65)},
      {"NaN as the codec writes it", "{\"Score\":\"NaN\"}"},
      {"Infinity", "{\"Time\":\"Infinity\"}"},
      {"overflow to infinity", Limb("1e999")},
      {"beyond 1e5", Limb("100000.5")},
      {"beyond -1e5", Limb("-1e6")},
      {"null component", Limb("null")},
      {"unknown vector member", "{\"Frames\":[{\"ActorStates\":[{\"Limbs\":[{\"Position\":{\"w\":1}}]}]}]}"},
      {"fractional ActorId", "{\"Frames\":[{\"ActorStates\":[{\"ActorId\":1.5}]}]}"},
      {"string over 256", "{\"Owner\":\"" + std::string(257, 'a') + "\"}"},
      {"escaped string over 256", "{\"Task\":\"" + std::string(255, 'a') + "\\u0041\\u0042\"}"},
      {"lone escaped surrogate", "{\"Owner\":\"\\ud800x\"}"},
      {"control character", "{\"Owner\":\"a\tb\"}"},
      {"wrong kind", "{\"Frames\":{}}"},
      {"bad escape", "{\"Owner\":\"\\q\"}"},
  };
  for (const Case& c : cases) {
    // Declared anew for each case, so that a reason left by an earlier case can't hide a refusal
    // that gives none.
    std::string why;
    EXPECT_FALSE(DecodeJson(c.json, &why)) << c.name;
    EXPECT_FALSE(why.empty()) << c.name;
  }
  // Exactly at the limits it reads.
  EXPECT_TRUE(DecodeJson(Nest(16)));
  // States and limbs are both at their limits here, in more than one frame, so the limits count
  // per frame and per state and not over the whole file.
  EXPECT_TRUE(DecodeJson(Frames(2, 16, 64)));
  EXPECT_TRUE(DecodeJson(Limb("-100000")));
  EXPECT_TRUE(DecodeJson("{\"Owner\":\"" + std::string(256, 'a') + "\"}"));
  // A negative ActorId is valid in a file; playback skips a state that no ghost matches.
  EXPECT_TRUE(DecodeJson("{\"Frames\":[{\"ActorStates\":[{\"ActorId\":-3}]}]}"));
}

TEST(ReplayFile, BadBytesAreNoReplay) {
  const auto golden = ReadAll(kGolden);
  // A unit is two bytes, so one byte less leaves half a unit. The next check drops a whole unit,
  // which passes the length test but cuts off the end of the JSON text.
  EXPECT_FALSE(DecodeReplay(golden.data(), golden.size() - 1, "AB12CD34")) << "odd length";
  EXPECT_FALSE(DecodeReplay(golden.data(), golden.size() - 2, "AB12CD34")) << "one unit short";
  EXPECT_FALSE(DecodeReplay(golden.data(), 0, "AB12CD34")) << "empty";
  // Two bytes over the cap keep the length even, so that size is the only reason to refuse; the
  // message check confirms it.
  std::vector<uint8_t> big(kMaxReplayFileBytes + 2, 0x20);
  std::string why;
  EXPECT_FALSE(DecodeReplay(big.data(), big.size(), "AB12CD34", &why));
  EXPECT_EQ(why, "file too large");
}

TEST(ReplayFile, PathsStayInTheDataFolder) {
  EXPECT_EQ(ReplayPath("/d", "AB12CD34", "T01_Walk"), std::optional<std::string>("/d/AB12CD34_replay_T01_Walk"));
  EXPECT_EQ(ReplayPath("/d", "TimeAttack", "Eval_0007"), std::optional<std::string>("/d/TimeAttack_replay_Eval_0007"));
  // The key and the task code both become part of a file name, so separators, dots and spaces are
  // refused, as are an empty code, a lower-case key and one of seven characters.
  const std::pair<const char*, const char*> refused[] = {
      {"ab12cd34", "T01"}, {"AB12CD3", "T01"},   {"../../x", "T01"}, {"AB12CD34", "../save"},
      {"AB12CD34", ""},    {"AB12CD34", "a/b"}, {"AB12CD34", "T 1"}};
  for (auto [key, code] : refused) EXPECT_FALSE(ReplayPath("/d", key, code)) << key << " " << code;
  // With an empty folder the same pattern would give a path at the root of the file system, so
  // there is no path at all.
  EXPECT_FALSE(ReplayPath("", "AB12CD34", "T01"));
}

}  // namespace
