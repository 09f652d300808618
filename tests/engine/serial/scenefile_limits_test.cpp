// Scene files a user may hand the loader: values no scene can mean, the JSON
// library's own faults and trees nested without end all end in one engine::Error
// naming the file and the object, and leave nothing behind.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Scene.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// One field for each kind of value the loader checks in its own way: float, double, int, a single
// byte, a list, a vector and a reference. A case reaches a check by putting a bad value under the
// matching key, so a new kind of field needs both a member here and a line in Visit.
class Gauge : public Component {
 public:
  STRIDEON_COMPONENT_TYPE("TestGauge")
  float Level = 0;
  // A double where Level is a float, so 1e300 loads here although 1e39 is already too large for
  // Level.
  double Span = 0;
  int Count = 0;
  // The narrowest integer here: 255 loads, while 256 and -1 must be refused instead of wrapping
  // round to 0 and 255.
  uint8_t Small = 0;
  std::vector<int> Steps;
  Vec3 Offset{0};
  Ref<GameObject> Other;
  // These strings are the keys looked up under "fields" in the JSON, and they come back in the
  // error texts as field 'Level' and so on. Renaming one breaks both the documents and the
  // fragments expected below.
  void Visit(FieldVisitor& v) override {
    v.Field("Level", Level);
    v.Field("Span", Span);
    v.Field("Count", Count);
    v.Field("Small", Small);
    v.Field("Steps", Steps);
    v.Field("Offset", Offset);
    v.Field("Other", Other);
  }
};
// Ties the class to the string a scene file carries as "type"; it has to match the name the
// documents below pass to Doc.
STRIDEON_COMPONENT(Gauge, "TestGauge");

class SceneFileLimitsTest : public test::EngineFixture {
 protected:
  // The message of the one engine::Error the text must give (empty if it loads),
  // the same whether the text is read straight into entries, as files load, or
  // parsed into a JSON tree first.
  std::string LoadError(const std::string& text) {
    // Only engine::Error is caught. Any other exception, such as one from the JSON library, leaves
    // the lambda and fails the test.
    auto attempt = [&](bool throughTree) -> std::string {
      try {
        if (throughTree)
          SceneFile::Build(SceneFile::Parse(text, "bad.json"), "bad.json", SceneManager::ActiveScene());
        else
          SceneFile::Load(text, "bad.json", SceneManager::ActiveScene());
      } catch (const Error& e) {
        // A failed load must take back the objects it had already made. The check holds only if
        // the scene was empty before the load too, so a test that makes its own objects has to
        // call Reset before LoadError.
        EXPECT_TRUE(SceneManager::AllObjects().empty()) << text;
        return e.what();
      }
      // A successful load leaves its objects in the active scene; clearing them lets the next
      // attempt start from an empty one.
      Engine::Get().Reset();
      return "";
    };
    const std::string loaded = attempt(false);
    // Compares the whole texts, so a check that exists in only one way of loading shows up here,
    // as does a difference in wording.
    EXPECT_EQ(attempt(true), loaded) << text;
    return loaded;
  }
};

// One object "A" with `extra` keys and one component of `type` with `fields`.
std::string Doc(const std::string& type, const std::string& fields, const std::string& extra = "") {
  // The fields argument is bare key and value pairs, as the braces are added here. The extra
  // argument lands directly after "id": 1, so it has to begin with its own comma.
  return R"({"objects": [{"name": "A", "id": 1)" + extra + R"(, "components": [{"type": ")" + type +
         R"(", "fields": {)" + fields + "}}]}]}";
}

// `levels` objects, each the only child of the one before.
std::string Nested(int levels) {
  // Nested(2) gives L0 holding L1, whose own children list is empty. Each object costs two levels
  // of JSON, its braces and its array, and the outer document two more, so n objects nest 2n + 2
  // levels deep.
  std::string s = R"({"objects": [)";
  for (int i = 0; i < levels; ++i) s += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
  for (int i = 0; i < levels; ++i) s += "]}";
  return s + "]}";
}

}  // namespace

TEST_F(SceneFileLimitsTest, ValuesNoSceneCanMeanAreRefusedNamingObjectAndField) {
  // The fragment is only the part of the message that is particular to the case; the file and
  // object prefix is checked once for all of them in the loop.
  struct Case {
    std::string doc;
    const char* fragment;
  } cases[] = {
      {Doc("TestGauge", R"("Level": "NaN")"), "field 'Level': NaN"},
      {Doc("TestGauge", R"("Level": 1e39)"), "field 'Level': 1e+39 is out of range"},
      {Doc("TestGauge", R"("Offset": [0, 1e39, 0])"), "field 'Offset': 1e+39 is out of range"},
      {Doc("TestGauge", R"("Count": 2.5)"), "field 'Count': expected a whole number"},
      {Doc("TestGauge", R"("Count": 3000000000)"), "field 'Count': 3000000000 is out of range"},
      {Doc("TestGauge", R"("Small": 256)"), "field 'Small': 256 is out of range"},
      {Doc("TestGauge", R"("Small": -1)"), "field 'Small': -1 is out of range"},
      {Doc("TestGauge", R"("Steps": [1, 1e30])"), "field 'Steps'[1]: 1e+30 is out of range"},
      {Doc("TestGauge", R"("Other": {"ref": 1.5})"), "field 'Other': expected a whole number"},
      {Doc("TestGauge", R"("Other": {"ref": "1"})"), "field 'Other': an id is a whole number"},
      {Doc("TestGauge", "", R"(, "rotation": [0, 0, 0, 0])"), "field 'rotation': a zero quaternion"},
      {Doc("TestGauge", "", R"(, "position": [0, 1e39, 0])"), "field 'position': 1e+39 is out of range"},
      {Doc("TestGauge", "", R"(, "scale": [1, 0, 1])"), "scale [1, 0, 1] is not above zero"},
      {Doc("TestGauge", "", R"(, "scale": [1, 1, -1])"), "scale [1, 1, -1] is not above zero"},
      {Doc("TestGauge", "", R"(, "layer": 2.5)"), "layer: expected a whole number"},
      {R"({"objects": [{"name": "A", "id": 1.5}]})", "object 'A': id: expected a whole number, got 1.5"},
      {R"({"objects": [{"name": "A", "id": "7"}]})", "object 'A': an id is a whole number"},
      {R"({"objects": [{"name": "A", "components": [{"type": "TestGauge", "id": 2.5}]}]})",
       "component 'TestGauge': id: expected a whole number"},
      {Doc("Light", R"("Type": 3)"), "field 'Type': 3 is out of range (0 to 2)"},
      {Doc("Light", R"("Shadows": -1)"), "field 'Shadows': -1 is out of range (0 to 2)"},
      {Doc("Camera", R"("ClearFlags": 0)"), "field 'ClearFlags': 0 is out of range (1 to 4)"},
      {Doc("Camera", R"("FieldOfView": 0)"), "field 'FieldOfView': 0 makes no projection"},
      {Doc("Camera", R"("FieldOfView": 180)"), "field 'FieldOfView': 180 makes no projection"},
      {Doc("Camera", R"("NearClipPlane": 0)"), "field 'NearClipPlane': 0 makes no perspective projection"},
      {Doc("Camera", R"("NearClipPlane": 5, "FarClipPlane": 5)"), "field 'FarClipPlane': 5 makes no projection"},
      {Doc("Camera", R"("FarClipPlane": "Infinity")"), "field 'FarClipPlane': inf makes no projection"},
      {Doc("Camera", R"("Orthographic": true, "OrthographicSize": 0)"), "field 'OrthographicSize': 0 makes no"},
      {Doc("FastIKFabrik", R"("ChainLength": -1)"), "field 'ChainLength': -1 is out of range (0 to 0"},
      {Doc("FastIKFabrik", R"("ChainLength": 2000000000)"), "field 'ChainLength': 2000000000 is out of range"},
  };
  for (auto& c : cases) {
    std::string msg = LoadError(c.doc);
    EXPECT_NE(msg.find("bad.json: object 'A'"), std::string::npos) << c.doc << "\n" << msg;
    EXPECT_NE(msg.find(c.fragment), std::string::npos) << c.doc << "\n" << msg;
  }
}

// The other side of the limits above: the lowest 32-bit int, the largest float, and 4.0 as a whole
// number. An orthographic camera may have its near plane behind it, and ChainLength 1 is allowed
// because B has one parent, where the lone root A had a range of 0 to 0.
TEST_F(SceneFileLimitsTest, MeaningfulEdgesStillLoad) {
  const std::string cases[] = {
      Doc("TestGauge", R"("Level": "Infinity", "Span": 1e300, "Count": -2147483648, "Small": 255, "Steps": [4.0])"),
      Doc("TestGauge", R"("Level": 3.4028235e38)", R"(, "rotation": [0, 0, 0, 2], "scale": [0.001, 1, 1])"),
      Doc("Camera", R"("Orthographic": true, "NearClipPlane": -10, "FarClipPlane": 10)"),
      R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "FastIKFabrik", "fields": {"ChainLength": 1}}]}]}]})",
  };
  for (auto& doc : cases) {
    EXPECT_EQ(LoadError(doc), "") << doc;
    Engine::Get().Reset();
  }
  // LoadError throws its objects away, so the second document is built once more to look at the
  // result. Its rotation [0, 0, 0, 2] has length 2 and must arrive normalized, with w equal to 1.
  auto roots = SceneFile::Build(SceneFile::Parse(cases[1], "ok.json"), "ok.json", SceneManager::ActiveScene());
  EXPECT_NEAR(roots[0]->GetTransform().LocalRotation().w, 1.0f, 1e-6f);
}

// Wrong JSON types in the places the loader itself reads, plus one text that breaks off early.
// Each must be reported in the loader's own words.
TEST_F(SceneFileLimitsTest, TheJsonLibrarysFaultsAreWrappedWithFileAndObject) {
  struct Case {
    const char* doc;
    const char* fragment;
  } cases[] = {
      {R"({"objects": [{"name": 5}]})", "bad.json: an object's name must be a string"},
      {R"({"objects": [{"name": "A", "components": 5}]})", "object 'A': 'components' must be an array"},
      {R"({"objects": [{"name": "A", "components": [5]}]})", "object 'A': a component entry must be a JSON object"},
      {R"({"objects": [{"name": "A", "children": {"name": "B"}}]})", "object 'A': 'children' must be an array"},
      {R"({"objects": [{"name": "A", "active": "yes"}]})", "object 'A': 'active' must be true or false"},
      {R"({"objects": [{"name": "A", "layer": "x"}]})", "object 'A': 'layer' must be a number"},
      {R"({"objects": [{"name": "A", "components": [{"type": 3}]}]})", "object 'A' component: 'type' must be a string"},
      {R"({"objects": [{"name": "A", "components": [{"type": "TestGauge", "enabled": 1}]}]})",
       "component 'TestGauge': 'enabled' must be true or false"},
      {R"({"objects": [{"name": "A", "components": [{"type": "TestGauge", "fields": []}]}]})",
       "component 'TestGauge': 'fields' must be an object"},
      {R"({"objects": [{"name": "A", "children": [7]}]})", "bad.json: an object entry must be a JSON object"},
      {R"({"objects": [{"name": "A"})", "bad.json: not valid JSON: parse error"},
  };
  for (auto& c : cases) {
    std::string msg = LoadError(c.doc);
    EXPECT_NE(msg.find(c.fragment), std::string::npos) << c.doc << "\n" << msg;
    // The JSON library puts this tag in its own exception texts, so finding it would mean a raw
    // library message had been passed on.
    EXPECT_EQ(msg.find("json.exception"), std::string::npos) << msg;
  }
}

TEST_F(SceneFileLimitsTest, DeepTreesAreRefusedWithoutRecursingIntoThem) {
  // Deeper than any scene means, yet loading.
  EXPECT_EQ(LoadError(Nested(100)), "");
  // Redundant after a load that worked, but it keeps the refusals below independent of how
  // LoadError cleans up.
  Engine::Get().Reset();
  // 300 objects make 602 levels of JSON, under the limit of 1024 for the text, so it is the limit
  // on objects that answers here. L0 to L127 fill the 128 levels allowed and L128 is the first one
  // too many.
  std::string msg = LoadError(Nested(300));
  EXPECT_NE(msg.find("bad.json: object 'L128': objects nest more than 128 levels deep"), std::string::npos) << msg;
  // Far deeper than the stack holds: refused before the library builds the document.
  msg = LoadError(Nested(10000));
  // 10000 objects make 20002 levels, so the limit on the text is met first and no object is named.
  EXPECT_NE(msg.find("bad.json: nested more than 1024 levels deep"), std::string::npos) << msg;
  // The same limit must hold for plain arrays inside a field, where no objects are nested at all.
  msg = LoadError(Doc("TestGauge", R"("Steps": )" + std::string(200000, '[') + std::string(200000, ']')));
  EXPECT_NE(msg.find("bad.json: nested more than 1024 levels deep"), std::string::npos) << msg;
  // Brackets inside strings are text.
  EXPECT_EQ(LoadError(R"({"objects": [{"name": "\")" + std::string(5000, '[') + R"("}]})"), "");
}

// The rule on scales belongs to files: code may set a negative scale on a live object, and copying
// that object must not run into the file's check.
TEST_F(SceneFileLimitsTest, ACopyKeepsALiveObjectsMirroringThatAFileMayNotHold) {
  GameObject* original = GameObject::Create("Mirror");
  original->GetTransform().SetLocalScale({1, 1, -1});
  GameObject* copy = Templates::Instantiate(*original);
  EXPECT_EQ(copy->GetTransform().LocalScale(), Vec3(1, 1, -1));
  // Removes the original and the copy, since LoadError expects an empty scene after the refusal.
  Engine::Get().Reset();
  EXPECT_NE(LoadError(Doc("TestGauge", "", R"(, "scale": [1, 1, -1])")).find("not above zero"), std::string::npos);
}
