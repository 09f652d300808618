/*
 * Turns the text of a shader file into a Shader, reading it line by line in one pass. Until the
 * first section marker, lines are directives that fill local state, queue and property defaults;
 * after it, they are collected as GLSL for the section last opened. At the end the includes are
 * expanded and the shader is built from the collected parts. Parse does not register the result,
 * and a malformed directive throws before any shader exists.
 */
#include "engine/render/ShaderFile.h"

#include <cctype>
#include <map>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/RenderAssets.h"

namespace engine::shaderfile {
namespace {

// Looks a word up by exact, case-sensitive comparison. When nothing matches, `out` keeps its value
// and the caller reports the error.
template <class E>
bool ByName(const std::string& word, std::initializer_list<std::pair<const char*, E>> table, E& out) {
  for (const auto& [n, v] : table)
    if (word == n) {
      out = v;
      return true;
    }
  return false;
}

bool Blend(const std::string& w, BlendFactor& f) {
  return ByName<BlendFactor>(w,
                             {{"Zero", BlendFactor::Zero},
                              {"One", BlendFactor::One},
                              {"DstColor", BlendFactor::DstColor},
                              {"SrcColor", BlendFactor::SrcColor},
                              {"OneMinusDstColor", BlendFactor::OneMinusDstColor},
                              {"SrcAlpha", BlendFactor::SrcAlpha},
                              {"OneMinusSrcColor", BlendFactor::OneMinusSrcColor},
                              {"DstAlpha", BlendFactor::DstAlpha},
                              {"OneMinusDstAlpha", BlendFactor::OneMinusDstAlpha},
                              {"SrcAlphaSaturate", BlendFactor::SrcAlphaSaturate},
                              {"OneMinusSrcAlpha", BlendFactor::OneMinusSrcAlpha}},
                             f);
}

}  // namespace

std::shared_ptr<Shader> Parse(const std::string& text, const std::string& name) {
  RenderState state;
  int queue = render_queue::kGeometry;
  bool casts = true;
  std::map<std::string, MaterialValue> defaults;
  std::string vertex, fragment;
  // Null while directives are read, then points to the text of the open section. It never goes
  // back to null, so directives are recognised only above the first marker.
  std::string* section = nullptr;

  std::istringstream in(text);
  std::string line;
  int n = 0;
  // Captures the line counter by reference, so the message carries the number of the line being
  // read at the time of the call. It always throws, so the code after a failed check can rely on
  // that check.
  auto fail = [&](const std::string& what) { throw Error(name + ":" + std::to_string(n) + ": " + what); };
  while (std::getline(in, line)) {
    ++n;
    std::istringstream ls(line);
    std::string first;
    ls >> first;
    if (first == "@vertex" || first == "@fragment") {
      section = first == "@vertex" ? &vertex : &fragment;
      // An opened section is never empty, because the #line text below goes in at once. That makes
      // this test catch a repeated marker even when the first section had no lines of its own.
      if (!section->empty()) fail("second " + first + " section");
      *section = "#line " + std::to_string(n + 1) + "\n";
      continue;
    }
    if (section) {
      *section += line + "\n";
      continue;
    }
    if (first.empty() || first.rfind("//", 0) == 0) continue;
    std::string pragma, key;
    if (first != "#pragma" || !(ls >> key)) fail("expected #pragma, @vertex or @fragment");
    std::vector<std::string> args;
    for (std::string a; ls >> a;) args.push_back(a);
    // Requires an exact count, so the branches can index args after calling it.
    auto arity = [&](size_t k) {
      if (args.size() != k) fail("'#pragma " + key + "' takes " + std::to_string(k) + " value(s)");
    };
    if (key == "queue") {
      arity(1);
      try {
        queue = std::stoi(args[0]);
      } catch (const std::exception&) {
        fail("bad queue '" + args[0] + "'");
      }
    } else if (key == "blend") {
      // One and Zero are the pair that RenderState::Blends() treats as no blending.
      if (args.size() == 1 && args[0] == "off") {
        state.srcBlend = BlendFactor::One;
        state.dstBlend = BlendFactor::Zero;
      } else {
        arity(2);
        if (!Blend(args[0], state.srcBlend) || !Blend(args[1], state.dstBlend)) fail("unknown blend factor");
      }
    } else if (key == "zwrite" || key == "shadows") {
      arity(1);
      // With other words rejected here, comparing with "on" is enough to settle the value below.
      if (args[0] != "on" && args[0] != "off") fail("'" + key + "' is on or off");
      (key == "zwrite" ? state.zWrite : casts) = args[0] == "on";
    } else if (key == "ztest") {
      arity(1);
      if (!ByName<CompareFunction>(args[0],
                                   {{"Disabled", CompareFunction::Disabled},
                                    {"Never", CompareFunction::Never},
                                    {"Less", CompareFunction::Less},
                                    {"Equal", CompareFunction::Equal},
                                    {"LessEqual", CompareFunction::LessEqual},
                                    {"Greater", CompareFunction::Greater},
                                    {"NotEqual", CompareFunction::NotEqual},
                                    {"GreaterEqual", CompareFunction::GreaterEqual},
                                    {"Always", CompareFunction::Always}},
                                   state.zTest))
        fail("unknown compare function '" + args[0] + "'");
    } else if (key == "cull") {
      arity(1);
      if (!ByName<CullMode>(args[0], {{"Back", CullMode::Back}, {"Front", CullMode::Front}, {"Off", CullMode::Off}},
                            state.cull))
        fail("cull is Back, Front or Off");
    } else if (key == "property") {
      // args[0] is the property name and the rest its value, so at least one value exists when
      // vals[0] is read. A property given twice keeps the later default.
      if (args.size() < 2) fail("'#pragma property' needs a name and a value");
      const std::string prop = args[0];
      std::vector<std::string> vals(args.begin() + 1, args.end());
      try {
        // The order of these cases decides the type: "int 2" has two words and would otherwise be
        // read as a vector, failing on the word "int".
        if (vals[0] == "int" && vals.size() == 2) {
          defaults[prop] = std::stoi(vals[1]);
        } else if (vals.size() == 1 && !vals[0].empty() && (std::isdigit(static_cast<unsigned char>(vals[0][0])) ||
                                                             vals[0][0] == '-' || vals[0][0] == '.')) {
          // One word starting with a digit, a minus or a point is a number: "-0.5" becomes a
          // float, while "white" falls through to the texture lookup.
          defaults[prop] = std::stof(vals[0]);
        } else if (vals.size() == 1) {
          defaults[prop] = RenderAssets::GetTexture(vals[0]);
        } else if (vals.size() <= 4) {
          glm::vec4 v(0);
          // Components not given stay 0: "0.5 1" becomes (0.5, 1, 0, 0).
          for (size_t i = 0; i < vals.size(); ++i) v[static_cast<int>(i)] = std::stof(vals[i]);
          defaults[prop] = v;
        } else {
          fail("property '" + prop + "' has too many values");
        }
      } catch (const std::logic_error&) {
        fail("bad value for property '" + prop + "'");
      }
    } else {
      fail("unknown directive '" + key + "'");
    }
  }
  // Tests whether both markers were seen, not whether there is code under them. No single line is
  // at fault, so the message names only the shader.
  if (vertex.empty() || fragment.empty()) throw Error(name + ": needs a @vertex and a @fragment section");
  std::shared_ptr<Shader> s;
  try {
    s = std::make_shared<Shader>(name, builtin_shaders::ExpandIncludes(vertex, name),
                                 builtin_shaders::ExpandIncludes(fragment, name), state, queue);
  } catch (const std::invalid_argument& e) {
    // Rethrown as Error, so callers handle a bad include like a bad directive.
    throw Error(e.what());
  }
  s->castsShadows = casts;
  s->defaults = std::move(defaults);
  return s;
}

}  // namespace engine::shaderfile
