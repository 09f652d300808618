// The datamosh glitch: blocks of the screen keep what the previous frame showed there,
// shifted a little, so the picture smears in square pieces while the rest moves on.
// _MainTex is this frame's screen, _PreviousTex the screen as last shown. _Entropy (0..1)
// sets how many blocks hold and how far they slide; _Block is (block size in pixels,
// the largest slide in pixels per frame, the glitch's seed, the frame's seed).
#pragma property _MainTex white
#pragma property _PreviousTex black
#pragma property _Entropy 0
#pragma property _Block 24 8 0 0
@vertex
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec2 a_Uv;
out vec2 v_Uv;
void main() {
  v_Uv = a_Uv;
  gl_Position = vec4(a_Position.xy, 0.0, 1.0);
}
@fragment
in vec2 v_Uv;
uniform sampler2D _MainTex;
uniform sampler2D _PreviousTex;
uniform float _Entropy;
uniform vec4 _Block;
out vec4 o_Color;

float Hash(vec2 p, float seed) {
  p = fract(p * vec2(0.1031, 0.1030) + seed * 0.0137);
  p += dot(p, p.yx + 33.33);
  return fract((p.x + p.y) * p.x);
}

void main() {
  vec2 size = vec2(textureSize(_MainTex, 0));
  vec2 px = v_Uv * size;
  vec2 block = floor(px / max(_Block.x, 1.0));
  // Most held blocks stay held for the whole glitch (they smear); a few flicker per frame.
  bool held = Hash(block, _Block.z) < 0.45 * _Entropy || Hash(block, _Block.w) < 0.1 * _Entropy;
  if (!held) {
    o_Color = vec4(texture(_MainTex, v_Uv).rgb, 1.0);
    return;
  }
  vec2 direction = vec2(Hash(block, _Block.z + 1.0), Hash(block, _Block.z + 2.0)) * 2.0 - 1.0;
  vec2 slide = round(direction * _Block.y * _Entropy);
  o_Color = vec4(texture(_PreviousTex, (px - slide) / size).rgb, 1.0);
}
