#pragma once
// A full-screen pass that inverts the colours of `_MainTex`: the image effect the window
// tests put between a camera and the screen, easy to tell from the picture it is given.
namespace engine::test {

inline constexpr const char* kInvertShader = R"(
@vertex
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec2 a_Uv;
out vec2 v_Uv;
void main() { v_Uv = a_Uv; gl_Position = vec4(a_Position.xy, 0.0, 1.0); }
@fragment
in vec2 v_Uv;
uniform sampler2D _MainTex;
out vec4 o_Color;
void main() { o_Color = vec4(1.0 - texture(_MainTex, v_Uv).rgb, 1.0); }
)";

}  // namespace engine::test
