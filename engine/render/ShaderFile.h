#pragma once
#include <memory>
#include <string>

#include "engine/render/Shader.h"

namespace engine::shaderfile {

// A shader as one text file: directives, then the two GLSL 3.30 stages.
//   #pragma queue 2000                       render queue (default 2000)
//   #pragma blend SrcAlpha OneMinusSrcAlpha  blend factors by name, or "off"
//   #pragma zwrite off                       on | off
//   #pragma ztest LessEqual                  a compare function by name
//   #pragma cull Back                        Back | Front | Off
//   #pragma shadows off                      whether it casts into the shadow map
//   #pragma property _GridOffset 0 0 0 0     default: 1 number a float, 2-4 a
//   #pragma property _Mode int 2             vector, "int N" an int, a word a
//   #pragma property _MainTex white          texture key
//   @vertex
//   ...GLSL...
//   @fragment
//   ...GLSL...  (`#include "Lighting"` brings the sun and shadow helpers)
// The sections carry no #version line: "#version 330 core" is put in front.
// Throws engine::Error naming `name` and the line for anything malformed.
std::shared_ptr<Shader> Parse(const std::string& text, const std::string& name);

}  // namespace engine::shaderfile
