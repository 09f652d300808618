// One fluid particle as a soft disc that faces the camera, added into the fluid camera's
// texture: where discs crowd, their density (alpha) adds up, and the composite turns the
// dense places into one surface. The vertex's normal carries its offset from the centre
// in disc radii (x, y) and the diameter (z); the centre is the particle's position; the
// disc is what lies within one radius (its triangle reaches beyond). _Spread widens the disc
// beyond the particle's own size so that neighbours merge. Depth tested against the depth
// of the main camera's image, which the fluid effect copies in first: what stands in front
// of the blood hides it.
#pragma queue 3000
#pragma blend One One
#pragma zwrite off
#pragma ztest LessEqual
#pragma cull Off
#pragma shadows off
#pragma property _Color 1 1 1 1
#pragma property _Spread 2.2
@vertex
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_Uv;
layout(location = 3) in vec4 a_Color;
uniform mat4 u_Model;
uniform mat4 u_View;
uniform mat4 u_ViewProjection;
uniform float _Spread;
out vec2 v_Uv;
out vec4 v_Color;
void main() {
  vec3 centre = (u_Model * vec4(a_Position, 1.0)).xyz;
  // The camera's right and up axes in the world: the view matrix's first two rows.
  vec3 right = vec3(u_View[0][0], u_View[1][0], u_View[2][0]);
  vec3 up = vec3(u_View[0][1], u_View[1][1], u_View[2][1]);
  float radius = a_Normal.z * 0.5 * _Spread;
  vec3 world = centre + (right * a_Normal.x + up * a_Normal.y) * radius;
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
  // Dense in the middle, nothing at the rim.
  float density = (1.0 - d * d);
  density *= density;
  vec4 c = v_Color * _Color;
  o_Color = vec4(c.rgb * density, density * c.a);
}
