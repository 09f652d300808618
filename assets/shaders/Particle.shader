// A particle as a soft, see-through disc facing the camera, hidden behind what stands in
// front of it (the wind of a fan, say). The vertex's normal carries its offset from the
// centre in disc radii (x, y) and the diameter (z); the centre is the particle's position;
// the disc is what lies within one radius (its triangle reaches beyond).
#pragma queue 3000
#pragma blend SrcAlpha OneMinusSrcAlpha
#pragma zwrite off
#pragma ztest LessEqual
#pragma cull Off
#pragma shadows off
#pragma property _Color 1 1 1 1
@vertex
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_Uv;
layout(location = 3) in vec4 a_Color;
uniform mat4 u_Model;
uniform mat4 u_View;
uniform mat4 u_ViewProjection;
out vec2 v_Uv;
out vec4 v_Color;
void main() {
  vec3 centre = (u_Model * vec4(a_Position, 1.0)).xyz;
  // The camera's right and up axes in the world: the view matrix's first two rows.
  vec3 right = vec3(u_View[0][0], u_View[1][0], u_View[2][0]);
  vec3 up = vec3(u_View[0][1], u_View[1][1], u_View[2][1]);
  vec3 world = centre + (right * a_Normal.x + up * a_Normal.y) * a_Normal.z * 0.5;
  v_Uv = a_Uv;
  v_Color = a_Color;
  gl_Position = u_ViewProjection * vec4(world, 1.0);
}
@fragment
in vec2 v_Uv;
in vec4 v_Color;
uniform vec4 _Color;
out vec4 o_Color;
void main() {
  float d = length(v_Uv * 2.0 - 1.0);
  if (d >= 1.0) discard;
  vec4 c = v_Color * _Color;
  o_Color = vec4(c.rgb, c.a * (1.0 - d * d));
}
