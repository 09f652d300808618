// A lit surface with a grid of lines 1 m apart in world space, for floors and
// belts: motion over it is easy to see. The grid lies in the plane the surface
// faces most (a floor's x-z, a wall's x-y or z-y) and is shifted by
// _GridOffset (metres; a conveyor advances it), so it scrolls along -offset.
// Lines are _LineWidth metres wide, every _MajorEvery-th one wider, and fade
// to the base colour where they would be thinner than a pixel.
#pragma property _Color 0.86 0.84 0.8 1
#pragma property _LineColor 0.55 0.54 0.52 1
#pragma property _LineWidth 0.03
#pragma property _MajorEvery int 10
#pragma property _GridOffset 0 0 0 0
#pragma property _MainTex white
#pragma property _MainTex_ST 1 1 0 0
#pragma property _EmissionColor 0 0 0 0
@vertex
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_Uv;
uniform mat4 u_Model;
uniform mat4 u_ViewProjection;
uniform mat3 u_NormalMatrix;
uniform vec4 _MainTex_ST;
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec2 v_Uv;
void main() {
  vec4 world = u_Model * vec4(a_Position, 1.0);
  v_WorldPos = world.xyz;
  v_Normal = u_NormalMatrix * a_Normal;
  v_Uv = a_Uv * _MainTex_ST.xy + _MainTex_ST.zw;
  gl_Position = u_ViewProjection * world;
}
@fragment
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_Uv;
uniform vec4 _Color;
uniform vec4 _LineColor;
uniform float _LineWidth;
uniform int _MajorEvery;
uniform vec4 _GridOffset;
uniform sampler2D _MainTex;
uniform vec4 _EmissionColor;
out vec4 o_Color;
#include "Lighting"

// 1 on a line of the given width (in grid units) around every whole number of
// p, 0 away from them, anti-aliased over one pixel.
float Lines(vec2 p, float width) {
  vec2 pixel = max(fwidth(p), vec2(1e-5));
  vec2 d = abs(fract(p + 0.5) - 0.5);
  vec2 w = max(vec2(width), pixel);
  vec2 on = 1.0 - smoothstep(w * 0.5 - pixel * 0.5, w * 0.5 + pixel * 0.5, d);
  // A line thinner than a pixel fades by how much of the pixel it covers.
  on *= min(vec2(width) / w, vec2(1.0));
  return max(on.x, on.y);
}

void main() {
  vec3 n = normalize(v_Normal);
  if (!gl_FrontFacing) n = -n;
  vec3 a = abs(n);
  vec3 p = v_WorldPos + _GridOffset.xyz;
  vec2 plane = a.y >= a.x && a.y >= a.z ? p.xz : (a.x >= a.z ? p.zy : p.xy);
  float line = Lines(plane, _LineWidth);
  if (_MajorEvery > 1) line = max(line, Lines(plane / float(_MajorEvery), 2.0 * _LineWidth / float(_MajorEvery)));
  vec4 base = texture(_MainTex, v_Uv) * _Color;
  vec3 albedo = mix(base.rgb, _LineColor.rgb, line * _LineColor.a);
  o_Color = vec4(albedo * SunAndAmbient(v_WorldPos, n) + _EmissionColor.rgb, base.a);
}
