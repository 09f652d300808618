/*
 * Reads materials from JSON documents, writes one back, and checks the errors for malformed ones.
 * A property's JSON form decides its kind: an array becomes a vector, a number a float or an int,
 * a string a texture. The name passed beside the document serves as the file name in error
 * messages.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/MaterialFile.h"

namespace engine {
namespace {

TEST(MaterialFile, ReadsEveryKindOfPropertyAndWritesThemBack) {
  auto doc = nlohmann::json::parse(R"({
    "shader": "Standard/Transparent", "queue": 3100,
    "properties": { "_Color": [1, 0.5, 0, 0.5], "_GridOffset": [0, 0.25],
                    "_FresnelBias": 0.6, "_ZWrite": 1, "_MainTex": "black" } })");
  auto m = materialfile::FromJson(doc, "ghost.json");
  EXPECT_EQ(m->GetShader()->Name(), "Standard/Transparent");
  EXPECT_EQ(m->RenderQueue(), 3100);
  EXPECT_EQ(m->GetColor("_Color"), Color(1, 0.5f, 0, 0.5f));
  // Two numbers are enough for a vector; the missing z and w are filled with 0.
  EXPECT_EQ(m->GetVector("_GridOffset"), glm::vec4(0, 0.25f, 0, 0));
  EXPECT_FLOAT_EQ(m->GetFloat("_FresnelBias"), 0.6f);
  // A whole number in the JSON is stored as an int, unlike 0.6 above. Find returns a pointer to
  // the stored variant, so this sees the kind itself and not a converted value.
  ASSERT_TRUE(std::holds_alternative<int>(*m->Find("_ZWrite")));
  EXPECT_EQ(m->GetTexture("_MainTex"), Texture2D::Black());

  // Reading the written form again tests both directions without fixing the exact text of the
  // output.
  auto again = materialfile::FromJson(materialfile::ToJson(*m), "copy");
  EXPECT_EQ(again->RenderQueue(), 3100);
  EXPECT_EQ(again->GetVector("_GridOffset"), m->GetVector("_GridOffset"));
  EXPECT_FLOAT_EQ(again->GetFloat("_FresnelBias"), 0.6f);
  EXPECT_EQ(again->GetTexture("_MainTex"), Texture2D::Black());
}

// Each document is valid JSON with one fault, and the fragment need only occur somewhere in the
// message.
TEST(MaterialFile, FaultsNameTheFileAndTheProperty) {
  struct Case {
    const char* doc;
    const char* fragment;
  } cases[] = {
      {R"({"properties": {}})", "m.json: expected {\"shader\""},
      {R"({"shader": "Nope"})", "unknown shader 'Nope'"},
      {R"({"shader": "Standard", "queue": 1.5})", "'queue' must be a whole number"},
      {R"({"shader": "Standard", "properties": {"_V": [1]}})", "property '_V': a vector has 2 to 4 numbers"},
      {R"({"shader": "Standard", "properties": {"_V": [1, "x"]}})", "property '_V': expected numbers"},
      {R"({"shader": "Standard", "properties": {"_B": true}})", "property '_B'"},
      {R"({"shader": "Standard", "properties": {"_MainTex": "textures/none.png"}})", "no texture file 'textures/none.png'"},
  };
  for (const auto& c : cases) {
    try {
      materialfile::FromJson(nlohmann::json::parse(c.doc), "m.json");
      // ADD_FAILURE records the fault and goes on, where FAIL would return and leave the remaining
      // cases untried.
      ADD_FAILURE() << "no error for " << c.doc;
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace engine
