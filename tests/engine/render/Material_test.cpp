/*
 * Checks how a material resolves its values and its draw state against those of its shader. A
 * value set on the material wins, then the shader's default, then the fallback given by the
 * caller. The queue and the integer state properties follow the same pattern, with the shader's
 * own setting as the one to return to. The last test covers the registry through which shaders are
 * found by name.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"

namespace engine {
namespace {

TEST(Material, ReadsItsOwnValuesThenTheShaderDefaults) {
  auto m = Material::Create("Standard");
  EXPECT_EQ(m->GetMainColor(), colors::kWhite);  // shader default
  EXPECT_EQ(m->GetVector("_MainTex_ST"), glm::vec4(1, 1, 0, 0));
  EXPECT_NE(m->GetTexture("_MainTex"), nullptr);
  EXPECT_FALSE(m->HasProperty("_GridOffset"));
  m->SetVector("_GridOffset", {0.25f, 0, 0, 0});
  m->SetFloat("_FresnelBias", 0.28f);
  m->SetInt("_Mode", 3);
  EXPECT_EQ(m->GetVector("_GridOffset"), glm::vec4(0.25f, 0, 0, 0));
  EXPECT_FLOAT_EQ(m->GetFloat("_FresnelBias"), 0.28f);
  EXPECT_FLOAT_EQ(m->GetFloat("_Mode"), 3.0f);  // ints and floats read each other
  // The float 0.28 read as an int loses its fraction and gives 0.
  EXPECT_EQ(m->GetInt("_FresnelBias"), 0);
  // Neither the material nor the shader knows this name, so the caller's fallback of 7 comes back.
  EXPECT_FLOAT_EQ(m->GetFloat("_Missing", 7), 7);
}

TEST(Material, CopiesAreIndependentInstances) {
  auto shared = Material::Create("Standard");
  shared->SetMainColor(colors::kRed);
  // Copying the material copies its property values but shares the shader, as the last check
  // shows.
  Material instance = *shared;
  instance.SetMainColor(colors::kBlue);
  EXPECT_EQ(shared->GetMainColor(), colors::kRed);
  EXPECT_EQ(instance.GetMainColor(), colors::kBlue);
  EXPECT_EQ(instance.GetShader(), shared->GetShader());
}

TEST(Material, UnknownShaderIsAnError) {
  EXPECT_THROW(Material::Create("No/Such"), std::invalid_argument);
  EXPECT_THROW(Material(nullptr), std::invalid_argument);
}

TEST(Material, QueueDecidesTransparency) {
  auto opaque = Material::Create("Standard");
  auto glass = Material::Create("Standard/Transparent");
  EXPECT_FALSE(opaque->IsTransparent());
  EXPECT_TRUE(glass->IsTransparent());
  // Transparency follows from the queue number, so the same opaque shader counts as transparent
  // once its material is moved there.
  opaque->SetRenderQueue(render_queue::kTransparent + 10);
  EXPECT_TRUE(opaque->IsTransparent());
  // -1 removes the override and the shader's own queue applies again.
  opaque->SetRenderQueue(-1);
  EXPECT_EQ(opaque->RenderQueue(), render_queue::kGeometry);
}

TEST(Material, IntegerPropertiesOverrideTheShaderState) {
  auto m = Material::Create("Hidden/Internal-Colored");
  // The integers are read as enum values: here 4 is OneMinusDstColor and 0 is Zero for blending, 0
  // is Off for culling, and 8 is Always for the depth test.
  m->SetInt("_SrcBlend", 4);
  m->SetInt("_DstBlend", 0);
  m->SetInt("_Cull", 0);
  m->SetInt("_ZWrite", 0);
  m->SetInt("_ZTest", 8);
  RenderState s = m->EffectiveState();
  EXPECT_EQ(s.srcBlend, BlendFactor::OneMinusDstColor);
  EXPECT_EQ(s.dstBlend, BlendFactor::Zero);
  EXPECT_TRUE(s.Blends());
  EXPECT_EQ(s.cull, CullMode::Off);
  EXPECT_FALSE(s.zWrite);
  EXPECT_EQ(s.zTest, CompareFunction::Always);
  m->SetInt("_ZTest", 42);  // out of range: the shader's own value stays
  EXPECT_EQ(m->EffectiveState().zTest, m->GetShader()->State().zTest);
}

TEST(Shader, RegisteredShadersAreFoundByName) {
  auto s = std::make_shared<Shader>("Test/Grid", "void main(){}", "void main(){}");
  // rfind with position 0 can match only at the very start, so this asserts that the version line
  // was put before the given source.
  EXPECT_EQ(s->VertexSource().rfind("#version 330 core\n", 0), 0u);
  Shader::Register(s);
  EXPECT_EQ(Shader::Find("Test/Grid"), s);
  EXPECT_NE(Shader::Find("Standard"), nullptr);
  EXPECT_EQ(Shader::Find("Nope"), nullptr);
}

}  // namespace
}  // namespace engine
