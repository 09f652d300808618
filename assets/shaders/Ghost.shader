// A see-through puppet: a tinted body whose edges (where the surface turns away from
// the eye) glow brighter than its middle. _FresnelBias sets how much shows: 0.6 and
// above nothing, -0.2 and below the whole body at full strength, linearly between.
#pragma queue 3000
#pragma blend SrcAlpha OneMinusSrcAlpha
#pragma zwrite off
#pragma shadows off
#pragma property _Color 0.55 0.8 1 1
#pragma property _FresnelBias 0.28
#pragma property _FresnelPower 2.0
@vertex
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
uniform mat4 u_Model;
uniform mat4 u_ViewProjection;
uniform mat3 u_NormalMatrix;
out vec3 v_WorldPos;
out vec3 v_Normal;
void main() {
  vec4 world = u_Model * vec4(a_Position, 1.0);
  v_WorldPos = world.xyz;
  v_Normal = u_NormalMatrix * a_Normal;
  gl_Position = u_ViewProjection * world;
}
@fragment
in vec3 v_WorldPos;
in vec3 v_Normal;
uniform vec4 _Color;
uniform float _FresnelBias;
uniform float _FresnelPower;
uniform vec3 u_CameraPosition;
out vec4 o_Color;
void main() {
  vec3 n = normalize(v_Normal);
  vec3 toEye = normalize(u_CameraPosition - v_WorldPos);
  float facing = abs(dot(n, toEye));
  float rim = pow(1.0 - facing, max(_FresnelPower, 0.01));
  float shown = clamp((0.6 - _FresnelBias) / 0.8, 0.0, 1.0);
  float alpha = shown * mix(0.45, 1.0, rim) * _Color.a;
  o_Color = vec4(_Color.rgb * (0.7 + 0.6 * rim), alpha);
}
