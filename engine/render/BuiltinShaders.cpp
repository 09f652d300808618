/*
 * Holds the GLSL of the built-in shaders and pairs it with render states, queues and default
 * uniform values. Create hands vertex and fragment text to Make, which runs both through
 * ExpandIncludes, so that the lit fragment source takes in the shared lighting text, and then
 * fills in the defaults. Sources are reused: the two lit shaders differ in name, state, queue and
 * shadow casting, not in GLSL.
 */
#include "engine/render/BuiltinShaders.h"

#include <stdexcept>

#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace engine::builtin_shaders {
namespace {

// _MainTex_ST scales the uv by xy, then shifts it by zw: (0.5, 0.5) with (2, 2, 0.25, 0) becomes
// (1.25, 1).
const char* kLitVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_Uv;
layout(location = 3) in vec4 a_Color;
uniform mat4 u_Model;
uniform mat4 u_ViewProjection;
uniform mat3 u_NormalMatrix;
uniform vec4 _MainTex_ST;
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec2 v_Uv;
out vec4 v_Color;
void main() {
  vec4 world = u_Model * vec4(a_Position, 1.0);
  v_WorldPos = world.xyz;
  v_Normal = u_NormalMatrix * a_Normal;
  v_Uv = a_Uv * _MainTex_ST.xy + _MainTex_ST.zw;
  v_Color = a_Color;
  gl_Position = u_ViewProjection * world;
}
)";

// Full-screen copies (Graphics::Blit): the quad's corners are already in clip space.
const char* kBlitVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec2 a_Uv;
out vec2 v_Uv;
void main() {
  v_Uv = a_Uv;
  gl_Position = vec4(a_Position.xy, 0.0, 1.0);
}
)";
const char* kBlitFragment = R"(
in vec2 v_Uv;
uniform sampler2D _MainTex;
out vec4 o_Color;
void main() { o_Color = texture(_MainTex, v_Uv); }
)";

// SunVisibility averages a 3x3 block of shadow comparisons: if they sum to 6 of 9 and the strength
// is 0.6, it gives 1 - 0.6 * (1 - 6/9) = 0.8. The point is first moved along its normal by the
// bias, which keeps a surface from shadowing itself. Points outside the map count as lit. Surfaces
// turned away from the sun skip the lookups, since facing is 0 there and cancels the sun's term
// anyway. Light directions point the way the light travels, hence the minus signs.
const char* kLighting = R"(
uniform vec3 u_SunDirection;
uniform vec3 u_SunColor;
uniform vec3 u_Ambient;
uniform sampler2DShadow u_ShadowMap;
uniform mat4 u_WorldToShadow;
uniform int u_ShadowsOn;
uniform int u_ReceiveShadows;
uniform float u_ShadowStrength;
uniform float u_ShadowNormalBias;
uniform vec3 u_FillDirection[2];
uniform vec3 u_FillColor[2];
uniform int u_FillCount;

// 1 where the sun reaches the point, down to 1 - strength in full shadow.
float SunVisibility(vec3 worldPos, vec3 n) {
  if (u_ShadowsOn == 0 || u_ReceiveShadows == 0) return 1.0;
  vec4 s = u_WorldToShadow * vec4(worldPos + n * u_ShadowNormalBias, 1.0);
  vec3 p = s.xyz / s.w;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  vec2 texel = 1.0 / vec2(textureSize(u_ShadowMap, 0));
  float lit = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x) lit += texture(u_ShadowMap, vec3(p.xy + vec2(x, y) * texel, p.z));
  return mix(1.0, lit / 9.0, u_ShadowStrength);
}

// Ambient plus the sun's diffuse light at a point with unit normal n.
vec3 SunAndAmbient(vec3 worldPos, vec3 n) {
  float facing = max(dot(n, -u_SunDirection), 0.0);
  float visible = facing > 0.0 ? SunVisibility(worldPos, n) : 1.0;
  vec3 light = u_Ambient + u_SunColor * facing * visible;
  for (int i = 0; i < u_FillCount && i < 2; ++i) light += u_FillColor[i] * max(dot(n, -u_FillDirection[i]), 0.0);
  return light;
}
)";

// The normal is flipped on back faces, so that they are lit from their own side. The reflection
// replaces the lit colour in proportion to _Reflectivity; emission is added after it, so even a
// full mirror still glows. The include line must go through ExpandIncludes before the text reaches
// the GLSL compiler.
const char* kLitFragment = R"(
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_Uv;
in vec4 v_Color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _EmissionColor;
// How much of the surface mirrors its reflection probe (0: none, 1: a mirror).
uniform float _Reflectivity;
uniform samplerCube u_ReflectionProbe;
uniform int u_ReflectionOn;
uniform vec3 u_CameraPosition;
out vec4 o_Color;
#include "Lighting"
void main() {
  vec4 albedo = texture(_MainTex, v_Uv) * _Color * v_Color;
  vec3 n = normalize(v_Normal);
  if (!gl_FrontFacing) n = -n;
  vec3 lit = albedo.rgb * SunAndAmbient(v_WorldPos, n);
  if (u_ReflectionOn == 1 && _Reflectivity > 0.0) {
    vec3 r = reflect(normalize(v_WorldPos - u_CameraPosition), n);
    lit = mix(lit, texture(u_ReflectionProbe, r).rgb, clamp(_Reflectivity, 0.0, 1.0));
  }
  o_Color = vec4(lit + _EmissionColor.rgb, albedo.a);
}
)";

const char* kUnlitVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec2 a_Uv;
layout(location = 3) in vec4 a_Color;
uniform mat4 u_Model;
uniform mat4 u_ViewProjection;
uniform vec4 _MainTex_ST;
out vec2 v_Uv;
out vec4 v_Color;
void main() {
  v_Uv = a_Uv * _MainTex_ST.xy + _MainTex_ST.zw;
  v_Color = a_Color;
  gl_Position = u_ViewProjection * (u_Model * vec4(a_Position, 1.0));
}
)";

// A product of three colours, so a white texture and white _Color leave the vertex colour as it
// is.
const char* kUnlitFragment = R"(
in vec2 v_Uv;
in vec4 v_Color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
out vec4 o_Color;
void main() { o_Color = texture(_MainTex, v_Uv) * _Color * v_Color; }
)";

std::shared_ptr<Shader> Make(const char* name, const char* vs, const char* fs, RenderState state, int queue,
                             bool lit) {
  auto s = std::make_shared<Shader>(name, ExpandIncludes(vs, name), ExpandIncludes(fs, name), state, queue);
  s->defaults["_Color"] = glm::vec4(colors::kWhite);
  s->defaults["_MainTex"] = std::shared_ptr<Texture>(Texture2D::White());
  // Scale 1 and offset 0, which leaves the mesh's uv unchanged.
  s->defaults["_MainTex_ST"] = glm::vec4(1, 1, 0, 0);
  if (lit) {
    s->defaults["_EmissionColor"] = glm::vec4(0, 0, 0, 0);
    s->defaults["_Reflectivity"] = 0.0f;
  }
  return s;
}

}  // namespace

const char* LightingGlsl() { return kLighting; }

// Works line by line and copies other lines through; a last line without a newline gains one.
// Inserted text is not scanned again, so an include placed inside kLighting would stay unexpanded.
std::string ExpandIncludes(const std::string& source, const std::string& where) {
  std::string out;
  size_t pos = 0;
  while (pos < source.size()) {
    size_t end = source.find('\n', pos);
    if (end == std::string::npos) end = source.size();
    std::string line = source.substr(pos, end - pos);
    size_t first = line.find_first_not_of(" \t");
    if (first != std::string::npos && line.compare(first, 8, "#include") == 0) {
      // A missing quote leaves the name empty, so an include without quotes is refused like an
      // unknown name.
      size_t q1 = line.find('"', first), q2 = q1 == std::string::npos ? q1 : line.find('"', q1 + 1);
      std::string name = q2 == std::string::npos ? "" : line.substr(q1 + 1, q2 - q1 - 1);
      if (name != "Lighting") throw std::invalid_argument(where + ": unknown include '" + line.substr(first) + "'");
      out += kLighting;
    } else {
      out += line;
      out += '\n';
    }
    // After the last line, end is at least source.size() - 1, so pos reaches the size and the loop
    // ends.
    pos = end + 1;
  }
  return out;
}

std::vector<std::shared_ptr<Shader>> Create() {
  RenderState opaque;
  RenderState blended;
  blended.srcBlend = BlendFactor::SrcAlpha;
  blended.dstBlend = BlendFactor::OneMinusSrcAlpha;
  // Without depth writes, a see-through surface does not hide what is drawn behind it later.
  blended.zWrite = false;
  RenderState lines;
  lines.cull = CullMode::Off;
  lines.srcBlend = BlendFactor::SrcAlpha;
  lines.dstBlend = BlendFactor::OneMinusSrcAlpha;

  std::vector<std::shared_ptr<Shader>> out;
  out.push_back(Make("Standard", kLitVertex, kLitFragment, opaque, render_queue::kGeometry, true));
  out.push_back(Make("Standard/Transparent", kLitVertex, kLitFragment, blended, render_queue::kTransparent, true));
  out.push_back(Make("Unlit/Color", kUnlitVertex, kUnlitFragment, opaque, render_queue::kGeometry, false));
  out.push_back(Make("Unlit/Texture", kUnlitVertex, kUnlitFragment, opaque, render_queue::kGeometry, false));
  out.push_back(Make("Unlit/Transparent", kUnlitVertex, kUnlitFragment, blended, render_queue::kTransparent, false));
  out.push_back(Make("Hidden/Internal-Colored", kUnlitVertex, kUnlitFragment, lines, render_queue::kTransparent, false));
  out.back()->castsShadows = false;
  RenderState blit;
  blit.cull = CullMode::Off;
  // The copy lands whatever depth the target holds, and leaves that depth as it was.
  blit.zTest = CompareFunction::Disabled;
  blit.zWrite = false;
  out.push_back(Make("Hidden/BlitCopy", kBlitVertex, kBlitFragment, blit, render_queue::kGeometry, false));
  out.back()->castsShadows = false;
  // These indices follow the push order above: 1 is Standard/Transparent and 4 is
  // Unlit/Transparent. A shader inserted before them shifts the numbers.
  out[1]->castsShadows = false;
  out[4]->castsShadows = false;
  return out;
}

}  // namespace engine::builtin_shaders
