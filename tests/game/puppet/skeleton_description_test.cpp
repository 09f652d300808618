/*
 * Feeds JSON documents to SkeletonDescription::Parse and checks what it reads and what it refuses.
 * One valid document serves as the base; the fault test spoils a fresh copy in a single place for
 * each case, so the error can be traced to that change.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "game/puppet/authoring/SkeletonDescription.h"

using Varnholt::Strideon::Authoring::SkeletonDescription;
using nlohmann::json;

namespace {

// A chain of three parts, each listed after its parent as the parser demands. Foot has two
// ancestors, so a chainLength of 1 fits while the 3 tried below does not.
json Minimal() {
  return json::parse(R"({
    "name": "P",
    "jointPresets": { "j": { "axis": [1, 0, 0], "secondaryAxis": [0, 1, 0], "lowX": -10, "highX": 10,
                             "y": 5, "z": 5, "spring": 100, "damper": 1, "why": "test" } },
    "parts": [
      { "name": "Hips", "collider": { "type": "sphere", "radius": 0.1 } },
      { "name": "Thigh", "parent": "Hips", "position": [0, 0, -0.1], "joint": "j",
        "collider": { "type": "capsule", "radius": 0.05, "height": 0.4 } },
      { "name": "Foot", "parent": "Thigh", "position": [0, 0, -0.4], "joint": "j",
        "collider": { "type": "box", "size": [0.1, 0.2, 0.1] } }
    ],
    "ik": [ { "key": "Foot", "bone": "Foot", "chainLength": 1 } ]
  })");
}

}  // namespace

TEST(SkeletonDescription, AMinimalDescriptionReads) {
  auto d = SkeletonDescription::Parse(Minimal(), "p.json");
  ASSERT_EQ(d.parts.size(), 3u);
  EXPECT_EQ(d.parts[2].parent, "Thigh");
  EXPECT_EQ(d.Preset("j")->why, "test");
  // The document gives no mass, so this is the default.
  EXPECT_FLOAT_EQ(d.mass, 1.0f);
  EXPECT_EQ(d.ik.at(0).chainLength, 1);
}

TEST(SkeletonDescription, FaultsNameTheFileAndTheEntry) {
  // Each message is only a piece of the expected text. The flat capsule has height 0.05 where two
  // radii make 0.1, and the parallel axes differ in length but not in direction.
  struct Case {
    const char* what;
    std::function<void(json&)> spoil;
    const char* message;
  } cases[] = {
      {"misspelt key", [](json& j) { j["parts"][1]["postion"] = json::array({0, 0, 0}); }, "part 'Thigh': unknown key 'postion'"},
      {"no reason", [](json& j) { j["jointPresets"]["j"].erase("why"); }, "joint preset 'j': missing 'why'"},
      {"parent later", [](json& j) { j["parts"][1]["parent"] = "Foot"; }, "part 'Thigh': the parent must be a part listed before"},
      {"same name twice", [](json& j) { j["parts"][2]["name"] = "Thigh"; }, "names must be present and unique"},
      {"unknown preset", [](json& j) { j["parts"][2]["joint"] = "nope"; }, "'joint' must name a joint preset"},
      {"root with joint", [](json& j) { j["parts"][0]["joint"] = "j"; }, "the first part is the root segment"},
      {"chain too long", [](json& j) { j["ik"][0]["chainLength"] = 3; }, "'chainLength' must be between 1"},
      {"bad shape", [](json& j) { j["parts"][0]["collider"]["type"] = "cone"; }, "unknown collider type 'cone'"},
      {"flat capsule", [](json& j) { j["parts"][1]["collider"]["height"] = 0.05; }, "at least two radii"},
      {"parallel axes", [](json& j) { j["jointPresets"]["j"]["secondaryAxis"] = json::array({2, 0, 0}); }, "not parallel"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    json doc = Minimal();
    k.spoil(doc);
    try {
      SkeletonDescription::Parse(doc, "p.json");
      // Reached only if Parse accepts the spoiled document; it records the failure without
      // throwing, so the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const engine::Error& e) {
      std::string m = e.what();
      EXPECT_NE(m.find("p.json"), std::string::npos) << m;
      EXPECT_NE(m.find(k.message), std::string::npos) << m;
    }
  }
}
