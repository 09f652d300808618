/*
 * Turns structs into JSON text and back through the Visit method in which each struct lists its
 * fields, and checks the exact text, the values read back and the errors raised. The dictionary
 * has its own tests: it keeps entries in insertion order and is stored as two parallel lists,
 * which hooks fill before writing and turn back into entries after reading. The last test passes
 * the same dictionary through a field visitor directly, where vectors are arrays instead of
 * objects with x, y and z.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Math.h"
#include "engine/serial/FieldVisitor.h"
#include "game/core/JsonUtil.h"
#include "game/core/SerializableDictionary.h"

using Varnholt::Utils::JsonUtil;
using Varnholt::Utils::SerializableDictionary;

namespace {

struct Window {
  std::string Name = "untitled";
  engine::Vec2 Position{0.0f};
  bool Maximised = false;
  void Visit(engine::FieldVisitor& v) {
    v.Field("Name", Name);
    v.Field("Position", Position);
    v.Field("Maximised", Maximised);
  }
};

// The one Visit serves both writing and reading, so a field left out there would be neither stored
// nor restored. The initial values matter too: they are what a member keeps when the text lacks
// it.
struct Record {
  int Version = 1;
  float Scale = 1.0f;
  engine::Vec3 Origin{0.0f};
  engine::Quat Turn{1.0f, 0.0f, 0.0f, 0.0f};
  std::vector<Window> Windows;
  std::vector<float> Samples;
  SerializableDictionary<std::string, std::string> Labels;
  void Visit(engine::FieldVisitor& v) {
    v.Field("Version", Version);
    v.Field("Scale", Scale);
    v.Field("Origin", Origin);
    v.Field("Turn", Turn);
    v.Field("Windows", Windows);
    v.Field("Samples", Samples);
    v.Field("Labels", Labels);
  }
};

Record Sample() {
  Record r;
  r.Version = 7;
  r.Scale = 0.25f;
  r.Origin = {1.5f, -2.0f, 3.25f};
  r.Turn = engine::math::FromEuler(0.0f, 90.0f, 0.0f);
  r.Windows = {{"Player", {10, 20}, true}, {"Files", {-5, 0.5f}, false}};
  // JSON has no number form for infinity or NaN, so these two samples test how the writer and
  // reader carry them across.
  r.Samples = {0.0f, std::numeric_limits<float>::infinity(), std::nanf("")};
  // "b" goes in before "a" so that a dictionary sorted by key would be noticed.
  r.Labels.Add("b", "2");
  r.Labels.Add("a", "1");
  return r;
}

TEST(JsonUtil, CompactAndPrettyTextsHoldTheSameDataAndRoundTrip) {
  Record r = Sample();
  std::string compact = JsonUtil::Serialize(r, false);
  std::string pretty = JsonUtil::Serialize(r, true);
  EXPECT_EQ(compact.find('\n'), std::string::npos);
  // This holds only while no string in the sample contains a space; a window named "My files"
  // would fail it.
  EXPECT_EQ(compact.find(' '), std::string::npos);
  EXPECT_NE(pretty.find('\n'), std::string::npos);
  // Parsed objects compare by content, so neither white space nor member order counts here.
  EXPECT_EQ(nlohmann::json::parse(compact), nlohmann::json::parse(pretty));

  // Vectors are objects with x, y (and z); the dictionary is its two lists.
  auto j = nlohmann::json::parse(compact);
  EXPECT_EQ(j["Origin"], nlohmann::json::parse(R"({"x": 1.5, "y": -2.0, "z": 3.25})"));
  EXPECT_EQ(j["Windows"][0]["Position"], nlohmann::json::parse(R"({"x": 10.0, "y": 20.0})"));
  EXPECT_EQ(j["Labels"], nlohmann::json::parse(R"({"keys": ["b", "a"], "values": ["2", "1"]})"));

  Record back = JsonUtil::Deserialize<Record>(pretty);
  EXPECT_EQ(back.Version, 7);
  EXPECT_EQ(back.Scale, 0.25f);
  EXPECT_EQ(back.Origin, r.Origin);
  EXPECT_EQ(back.Turn, r.Turn);
  ASSERT_EQ(back.Windows.size(), 2u);
  EXPECT_EQ(back.Windows[1].Name, "Files");
  EXPECT_EQ(back.Windows[1].Position, engine::Vec2(-5, 0.5f));
  EXPECT_TRUE(back.Windows[0].Maximised);
  ASSERT_EQ(back.Samples.size(), 3u);
  EXPECT_TRUE(std::isinf(back.Samples[1]));
  EXPECT_TRUE(std::isnan(back.Samples[2]));  // not turned into null and lost
  ASSERT_EQ(back.Labels.Count(), 2);
  EXPECT_EQ(back.Labels.Get("a"), "1");
  // Writing the copy again compares all the fields at once, including the order of the labels,
  // which Get can't show. Comparing values would not do, as NaN never equals itself.
  EXPECT_EQ(JsonUtil::Serialize(back, false), compact);
}

// The text itself, not only its data: members as the Visit lists them, floats as the
// shortest decimal that reads back to the same float.
TEST(JsonUtil, WritesMembersInDeclarationOrderAndFloatsShortestExact) {
  struct Slot {
    std::string Zeta = "z";
    // Widened to a double, 0.4f would print as 0.4000000059604645; the expected text has 0.4.
    float Alpha = 0.4f;
    engine::Quat Turn{1.0f, 0.0f, 0.0f, 0.0f};
    // Edge values: the smallest positive float, the largest finite one, negative zero, and 2^24,
    // above which a float can't hold every whole number.
    std::vector<float> Floats{0.1f, 1.0f, 1e-45f, 3.4028235e38f, -0.0f, 16777216.0f};
    double Wide = 0.1;
    SerializableDictionary<std::string, std::string> Map;
    void Visit(engine::FieldVisitor& v) {
      v.Field("Zeta", Zeta);
      v.Field("Alpha", Alpha);
      v.Field("Turn", Turn);
      v.Field("Floats", Floats);
      v.Field("Wide", Wide);
      v.Field("Map", Map);
    }
  };
  Slot s;
  s.Map.Add("k", "v");
  EXPECT_EQ(JsonUtil::Serialize(s, false),
            R"({"Zeta":"z","Alpha":0.4,"Turn":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},)"
            R"("Floats":[0.1,1.0,1e-45,3.4028235e+38,-0.0,16777216.0],"Wide":0.1,"Map":{"keys":["k"],"values":["v"]}})");
  // Searching backwards from position 0 can match only at the start, so this tests a prefix: two
  // spaces of indent per level.
  EXPECT_EQ(JsonUtil::Serialize(s, true).rfind("{\n  \"Zeta\": \"z\",\n  \"Alpha\": 0.4,\n  \"Turn\": {\n    \"x\"", 0), 0u);
  Slot back = JsonUtil::Deserialize<Slot>(JsonUtil::Serialize(s, false));
  for (std::size_t i = 0; i < s.Floats.size(); ++i) {
    // -0.0f == 0.0f is true, so the sign needs a check of its own.
    EXPECT_EQ(std::signbit(back.Floats[i]), std::signbit(s.Floats[i]));
    EXPECT_EQ(back.Floats[i], s.Floats[i]);
  }
  EXPECT_EQ(back.Alpha, 0.4f);
}

TEST(JsonUtil, MissingMembersKeepTheirDefaultsAndUnknownOnesAreIgnored) {
  // A whole number is accepted for a float, and an object with only y changes just that component:
  // x and z stay 0.
  Record r = JsonUtil::Deserialize<Record>(R"({"Scale": 2, "Origin": {"y": 4}, "Added later": true})");
  EXPECT_EQ(r.Version, 1);
  EXPECT_EQ(r.Scale, 2.0f);
  EXPECT_EQ(r.Origin, engine::Vec3(0, 4, 0));
  EXPECT_EQ(r.Labels.Count(), 0);
}

TEST(JsonUtil, BadTextRaisesAnError) {
  const char* bad[] = {
      "{\"Version\": 1",          // not well-formed
      "",                          // empty
      "[1, 2]",                    // not an object
      "{\"Version\": \"seven\"}",  // a member of the wrong kind
      "{\"Origin\": [1, 2]}",      // a vector of the wrong size
  };
  for (const char* text : bad) EXPECT_THROW(JsonUtil::Deserialize<Record>(text), engine::Error) << text;
  // The pointer is typed so that the call compiles for Record; a null one raises the error instead
  // of giving a text.
  const Record* none = nullptr;
  EXPECT_THROW(JsonUtil::Serialize(none, false), engine::Error);
  Window w;
  w.Name = "\xff\xfe";  // not UTF-8: the writer refuses it
  EXPECT_THROW(JsonUtil::Serialize(w, false), engine::Error);
}

using Dict = SerializableDictionary<std::string, std::string>;

TEST(SerializableDictionary, HooksMirrorEntriesIntoListsAndBack) {
  Dict d;
  d.Add("a", "1");
  d.Add("b", "2");
  d.OnBeforeSerialize();
  EXPECT_EQ(d.Keys(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(d.Values(), (std::vector<std::string>{"1", "2"}));
  Dict loaded;
  // Setting the lists is only half of a load: the entries are built from them by the hook on the
  // next line.
  loaded.SetLists(d.Keys(), d.Values());
  loaded.OnAfterDeserialize();
  ASSERT_EQ(loaded.Count(), 2);
  EXPECT_EQ(loaded.Get("a"), "1");
  EXPECT_EQ(loaded.Get("b"), "2");

  Dict empty;
  empty.OnBeforeSerialize();
  EXPECT_TRUE(empty.Keys().empty());
  EXPECT_TRUE(empty.Values().empty());
  // Two empty lists have equal lengths, so this is a valid load and not a mismatch.
  empty.OnAfterDeserialize();
  EXPECT_EQ(empty.Count(), 0);
}

TEST(SerializableDictionary, ListsOfDifferentLengthsLeaveItEmptyWithTheMismatchMessage) {
  Dict d;
  // An entry from before the load shows that a failed load drops the old contents as well.
  d.Add("old", "x");
  d.SetLists({"a", "b", "c"}, {"1", "2"});
  try {
    d.OnAfterDeserialize();
    FAIL();
  } catch (const engine::Error& e) {
    EXPECT_STREQ(e.what(),
                 "there are 3 keys and 2 values after deserialization. Make sure that both key and value types "
                 "are serializable.");
  }
  EXPECT_EQ(d.Count(), 0);
  // Through JSON the whole read fails.
  struct Holder {
    Dict Map;
    void Visit(engine::FieldVisitor& v) { v.Field("Map", Map); }
  };
  EXPECT_THROW(JsonUtil::Deserialize<Holder>(R"({"Map": {"keys": ["a", "b", "c"], "values": ["1", "2"]}})"),
               engine::Error);
}

TEST(SerializableDictionary, ADuplicateKeyStopsTheLoadKeepingThePairsBeforeIt) {
  Dict d;
  // The third pair repeats "a": the load throws there, so "a" keeps "1" and never becomes "3".
  d.SetLists({"a", "b", "a"}, {"1", "2", "3"});
  EXPECT_THROW(d.OnAfterDeserialize(), engine::Error);
  ASSERT_EQ(d.Count(), 2);
  EXPECT_EQ(d.Get("a"), "1");
  EXPECT_EQ(d.Get("b"), "2");
}

TEST(SerializableDictionary, OrdinaryOperationsKeepInsertionOrder) {
  SerializableDictionary<int, float> d;
  d.Set(5, 0.5f);
  d.Set(2, 0.2f);
  d.Set(9, 0.9f);
  // Replacing a value leaves the key in its place. With 5 removed and 7 appended through the index
  // operator, the order is 2, 9, 7.
  d.Set(2, 2.0f);  // replaces
  EXPECT_TRUE(d.Remove(5));
  EXPECT_FALSE(d.Remove(5));  // absent: nothing happens
  d[7] = 0.7f;
  std::vector<int> keys;
  for (auto& [k, v] : d) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<int>{2, 9, 7}));
  float v = 0;
  EXPECT_TRUE(d.TryGetValue(2, v));
  EXPECT_EQ(v, 2.0f);
  EXPECT_FALSE(d.ContainsKey(5));
  // Unlike Set, Add refuses a key that is already present.
  EXPECT_THROW(d.Add(9, 1.0f), engine::Error);
  EXPECT_THROW(d.Get(5), engine::Error);
}

}  // namespace

namespace {

// A dictionary as a field of the scene style (components, templates): the same two
// lists, and a mismatch that names where it was read.
TEST(SerializableDictionary, IsAFieldOfTheSceneStyle) {
  struct Holder {
    SerializableDictionary<int, engine::Vec3> PinPoints;
    void Visit(engine::FieldVisitor& v) { v.Field("PinPoints", PinPoints); }
  };
  Holder h;
  h.PinPoints.Add(3, {1, 2, 3});
  engine::Json node = engine::Json::object();
  // The flag is false to write into the node and true to read from it; the last argument is the
  // place that error messages begin with.
  engine::FieldVisitor writer(node, false, nullptr, "Scene.json: object 'Drag'");
  h.Visit(writer);
  EXPECT_EQ(node, engine::Json::parse(R"({"PinPoints": {"keys": [3], "values": [[1.0, 2.0, 3.0]]}})"));

  Holder back;
  engine::FieldVisitor reader(node, true, nullptr, "Scene.json: object 'Drag'");
  back.Visit(reader);
  ASSERT_EQ(back.PinPoints.Count(), 1);
  EXPECT_EQ(back.PinPoints.Get(3), engine::Vec3(1, 2, 3));

  engine::Json bad = engine::Json::parse(R"({"PinPoints": {"keys": [1, 2], "values": []}})");
  engine::FieldVisitor badReader(bad, true, nullptr, "Scene.json: object 'Drag'");
  try {
    back.Visit(badReader);
    FAIL();
  } catch (const engine::Error& e) {
    std::string what = e.what();
    // Only the start of the message is compared: place, field name, then the two counts.
    EXPECT_EQ(what.rfind("Scene.json: object 'Drag' field 'PinPoints': there are 2 keys and 0 values", 0), 0u) << what;
  }
}

}  // namespace
