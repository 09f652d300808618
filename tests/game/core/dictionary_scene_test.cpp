// A dictionary of references read from a scene file: the entries point at the
// objects the file names, also when those come later in the file.
#include <gtest/gtest.h>

#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/SceneFile.h"
#include "game/core/SerializableDictionary.h"
#include "tests/support/EngineFixture.h"

namespace {

// A component with the dictionary as its single field. The name passed in Visit is the key under
// "fields" in the JSON, and the registered type name is the one the file gives under "type".
class BoneMap : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("TestBoneMap")
  Varnholt::Utils::SerializableDictionary<std::string, engine::Ref<engine::Transform>> Bones;
  void Visit(engine::FieldVisitor& v) override { v.Field("Bones", Bones); }
};
STRIDEON_COMPONENT(BoneMap, "TestBoneMap");

class DictionarySceneTest : public engine::test::EngineFixture {};

}  // namespace

TEST_F(DictionarySceneTest, ReferencesInTheValuesAreResolved) {
  // Object 1 refers to ids 2 and 3, which are listed after it, so the references can only be
  // resolved once the later objects exist.
  auto doc = nlohmann::json::parse(R"({ "objects": [
    { "id": 1, "name": "Map", "components": [ { "type": "TestBoneMap",
        "fields": { "Bones": { "keys": ["Hips", "Head"], "values": [{"ref": 2}, {"ref": 3}] } } } ] },
    { "id": 2, "name": "Hips" }, { "id": 3, "name": "Head" } ] })");
  auto roots = engine::SceneFile::Build(doc, "bones.json", engine::SceneManager::ActiveScene());
  auto* map = roots[0]->GetComponent<BoneMap>();
  ASSERT_EQ(map->Bones.Count(), 2);
  // The roots come in file order. The file names an object by id, and the reference, being to a
  // Transform, ends up at that object's transform.
  EXPECT_EQ(map->Bones.Get("Hips").Get(), &roots[1]->GetTransform());
  EXPECT_EQ(map->Bones.Get("Head").Get(), &roots[2]->GetTransform());
}

TEST_F(DictionarySceneTest, AMismatchStillFailsTheLoad) {
  auto doc = nlohmann::json::parse(R"({ "objects": [
    { "id": 1, "name": "Map", "components": [ { "type": "TestBoneMap",
        "fields": { "Bones": { "keys": ["Hips"], "values": [] } } } ] } ] })");
  try {
    // One key without a value must throw; FAIL is reached only when Build returns normally.
    engine::SceneFile::Build(doc, "bones.json", engine::SceneManager::ActiveScene());
    FAIL();
  } catch (const engine::Error& e) {
    EXPECT_NE(std::string(e.what()).find("there are 1 keys and 0 values"), std::string::npos) << e.what();
  }
  // A failed load leaves nothing behind, not even the object whose field was wrong.
  EXPECT_TRUE(engine::SceneManager::AllObjects().empty());
}
