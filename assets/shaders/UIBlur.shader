// The interface's blurred view of the screen: samples the mip-mapped copy of the last
// frame ("_Blur", fed by the fluid effect, which sets _BlurFed) at a lower mip level
// (_BlurLevel) and lays the graphic's colour over it by the colour's alpha, opaque, times
// _Color. A panel drawn with it shows the scene behind it out of focus. Until an effect
// feeds the copy, the panel is its plain (translucent) colour.
#pragma queue 3000
#pragma blend SrcAlpha OneMinusSrcAlpha
#pragma zwrite off
#pragma cull Off
#pragma shadows off
#pragma property _Blur black
#pragma property _BlurFed 0
#pragma property _BlurLevel 3
#pragma property _Color 1 1 1 1
@vertex
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec4 a_Color;
layout(location = 2) in vec2 a_Uv;
uniform mat4 u_Model;
uniform mat4 u_ViewProjection;
out vec4 v_Screen;
out vec4 v_Color;
void main() {
  gl_Position = u_ViewProjection * (u_Model * vec4(a_Position, 1.0));
  v_Screen = gl_Position;
  v_Color = a_Color;
}
@fragment
in vec4 v_Screen;
in vec4 v_Color;
uniform sampler2D _Blur;
uniform float _BlurFed;
uniform float _BlurLevel;
uniform vec4 _Color;
out vec4 o_Color;
void main() {
  if (_BlurFed < 0.5) {
    o_Color = v_Color * _Color;
    return;
  }
  vec2 uv = v_Screen.xy / v_Screen.w * 0.5 + 0.5;
  vec3 c = textureLod(_Blur, uv, _BlurLevel).rgb;
  o_Color = vec4(mix(c, v_Color.rgb, v_Color.a), 1.0) * _Color;
}
