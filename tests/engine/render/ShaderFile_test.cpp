/*
 * Parses shader text held in strings and checks both outcomes: a full file must yield the right
 * render state, property defaults and stage sources, and each faulty one must throw an Error with
 * a helpful message. No window or graphics context is opened.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/ShaderFile.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Covers each form of property value: several numbers, a typed int, a single float and a named
// texture. The include in the fragment stage is there to be expanded.
const char* kBelt = R"(// a moving grid
#pragma queue 3000
#pragma blend SrcAlpha OneMinusSrcAlpha
#pragma zwrite off
#pragma cull Off
#pragma shadows off
#pragma property _GridOffset 0 0.5
#pragma property _Lines int 8
#pragma property _Width 0.05
#pragma property _MainTex black
@vertex
layout(location = 0) in vec3 a_Position;
void main() { gl_Position = vec4(a_Position, 1.0); }
@fragment
#include "Lighting"
out vec4 o_Color;
void main() { o_Color = vec4(1.0); }
)";

TEST(ShaderFile, ReadsStateDefaultsAndBothStages) {
  auto s = shaderfile::Parse(kBelt, "shaders/belt.shader");
  EXPECT_EQ(s->Name(), "shaders/belt.shader");
  EXPECT_EQ(s->Queue(), 3000);
  EXPECT_EQ(s->State().srcBlend, BlendFactor::SrcAlpha);
  EXPECT_EQ(s->State().dstBlend, BlendFactor::OneMinusSrcAlpha);
  EXPECT_FALSE(s->State().zWrite);
  EXPECT_EQ(s->State().cull, CullMode::Off);
  EXPECT_FALSE(s->castsShadows);
  // Two numbers make a vec4 whose missing components are zero, whereas the lone 0.05 below stays a
  // float.
  EXPECT_EQ(std::get<glm::vec4>(s->defaults.at("_GridOffset")), glm::vec4(0, 0.5f, 0, 0));
  EXPECT_EQ(std::get<int>(s->defaults.at("_Lines")), 8);
  EXPECT_FLOAT_EQ(std::get<float>(s->defaults.at("_Width")), 0.05f);
  // Compares pointers: the name black must give the shared texture, not a new one that looks
  // alike.
  EXPECT_EQ(std::get<std::shared_ptr<Texture>>(s->defaults.at("_MainTex")), Texture2D::Black());
  // rfind from position 0 is a starts-with test; GLSL wants #version ahead of all other code.
  EXPECT_EQ(s->VertexSource().rfind("#version 330 core\n", 0), 0u);
  EXPECT_NE(s->FragmentSource().find("SunAndAmbient"), std::string::npos);  // the include expanded
  EXPECT_EQ(s->FragmentSource().find("#include"), std::string::npos);
}

TEST(ShaderFile, FaultsNameTheFileAndLine) {
  struct Case {
    const char* text;
    const char* fragment;
  } cases[] = {
      {"#pragma queue x\n@vertex\n@fragment\n", "s:1: bad queue 'x'"},
      {"#pragma blend One Many\n@vertex\n@fragment\n", "s:1: unknown blend factor"},
      {"#pragma zwrite maybe\n", "s:1: 'zwrite' is on or off"},
      {"#pragma cull Sideways\n", "cull is Back, Front or Off"},
      {"#pragma glow on\n", "s:1: unknown directive 'glow'"},
      {"\nvoid main() {}\n", "s:2: expected #pragma"},
      {"#pragma property _V 1 2 3 4 5\n", "too many values"},
      {"#pragma property _V 1 x\n", "bad value for property '_V'"},
      {"@vertex\nvoid main(){}\n", "needs a @vertex and a @fragment"},
      {"@vertex\nx\n@fragment\n#include \"Other\"\n", "unknown include"},
  };
  for (const auto& c : cases) {
    try {
      shaderfile::Parse(c.text, "s");
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace engine
