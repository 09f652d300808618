// Lays the fluid over the camera image: the fluid texture's density ("Fluid", alpha) is
// blurred over a few pixels and thresholded into one surface, coloured _BloodColor,
// darker toward its edges and with a highlight where the density rises toward the
// light, so that the crowded discs read as one liquid. Drawn by Graphics::Blit over the
// camera image, which it blends into (it does not read it: the image may be the very
// target it draws into).
#pragma blend SrcAlpha OneMinusSrcAlpha
#pragma property Fluid black
#pragma property _BloodColor 0.45 0.01 0.02 1
#pragma property _Threshold 0.45
#pragma property _BlurRadius 1.5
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
uniform sampler2D Fluid;
uniform vec4 _BloodColor;
uniform float _Threshold;
uniform float _BlurRadius;
out vec4 o_Color;

float Density(vec2 uv) { return textureLod(Fluid, uv, 0.0).a; }

void main() {
  vec2 texel = _BlurRadius / vec2(textureSize(Fluid, 0));
  // A 3 x 3 tent blur; s[(y + 1) * 3 + x + 1] is the density at (x, y) texels.
  float s[9];
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x) s[(y + 1) * 3 + x + 1] = Density(v_Uv + vec2(x, y) * texel);
  float d = (s[0] + s[2] + s[6] + s[8] + 2.0 * (s[1] + s[3] + s[5] + s[7]) + 4.0 * s[4]) / 16.0;
  float surface = smoothstep(_Threshold - 0.08, _Threshold + 0.08, d);
  if (surface <= 0.0) discard;
  // The density's slope (from the blur's own samples) as a normal: light from the upper left.
  float dx = s[5] - s[3];
  float dy = s[7] - s[1];
  float light = clamp(0.5 - 2.0 * dx + 2.0 * dy, 0.0, 1.0);
  float depth = clamp((d - _Threshold) * 2.0, 0.0, 1.0);
  vec3 blood = _BloodColor.rgb * (0.8 + 0.4 * depth) + vec3(0.25, 0.08, 0.08) * pow(light, 6.0);
  o_Color = vec4(blood, surface * _BloodColor.a);
}
