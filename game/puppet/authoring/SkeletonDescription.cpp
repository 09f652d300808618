/*
 * Reads a puppet description from JSON and stops at the first fault with an engine::Error that
 * says where it is. Load turns the file into a JSON document, and Parse walks it in a fixed order:
 * presets, then parts, then IK chains, since the later sections are checked against names from the
 * earlier ones. Objects with fixed keys are read through a Reader, which notes the keys asked for,
 * so that Done can reject the rest; Done must therefore follow the last read.
 */
#include "game/puppet/authoring/SkeletonDescription.h"

#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/Log.h"

namespace Varnholt::Strideon::Authoring {

using engine::Vec3;
using nlohmann::json;

namespace {

// Checked access to one JSON object. It keeps a reference to the node, so the document must
// outlive it, and `where_` is put in front of its error messages.
class Reader {
 public:
  Reader(const json& node, std::string where) : node_(node), where_(std::move(where)) {
    if (!node_.is_object()) Fail("expected an object");
  }

  [[noreturn]] void Fail(const std::string& what) const { throw engine::Error(where_ + ": " + what); }

  // Asking for a key also marks it as known, even if it is absent. An explicit null counts as
  // absent, so "pole": null means no pole.
  bool Has(const char* key) {
    seen_.insert(key);
    return node_.contains(key) && !node_[key].is_null();
  }
  // The Has() test must come first: operator[] on a const json object is undefined for a key that
  // is not there.
  const json& At(const char* key) {
    if (!Has(key)) Fail(std::string("missing '") + key + "'");
    return node_[key];
  }
  // Without a fallback the key is required. A fallback covers an absent key only; a value of the
  // wrong type still fails. Number and Vector follow the same rule.
  std::string String(const char* key, std::optional<std::string> fallback = std::nullopt) {
    if (!Has(key)) {
      if (fallback) return *fallback;
      Fail(std::string("missing '") + key + "'");
    }
    if (!node_[key].is_string()) Fail(std::string("'") + key + "' must be text");
    return node_[key].get<std::string>();
  }
  float Number(const char* key, std::optional<float> fallback = std::nullopt) {
    if (!Has(key)) {
      if (fallback) return *fallback;
      Fail(std::string("missing '") + key + "'");
    }
    if (!node_[key].is_number()) Fail(std::string("'") + key + "' must be a number");
    return node_[key].get<float>();
  }
  Vec3 Vector(const char* key, std::optional<Vec3> fallback = std::nullopt) {
    if (!Has(key)) {
      if (fallback) return *fallback;
      Fail(std::string("missing '") + key + "'");
    }
    const json& j = node_[key];
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
      Fail(std::string("'") + key + "' must be three numbers");
    return Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
  }
  // Every key present must have been read: a misspelt key is an error, not a default.
  void Done() const {
    for (auto& [k, v] : node_.items())
      if (!seen_.count(k)) Fail("unknown key '" + k + "'");
  }
  const std::string& Where() const { return where_; }

 private:
  const json& node_;
  std::string where_;
  std::set<std::string> seen_;
};

// Which keys are read depends on the type, so Done also reports a key of another shape, such as
// "radius" on a box.
ColliderSpec ReadCollider(const json& j, const std::string& where) {
  Reader r(j, where);
  ColliderSpec c;
  std::string type = r.String("type");
  c.center = r.Vector("center", Vec3(0.0f));
  if (type == "box") {
    c.type = ShapeKind::Box;
    c.size = r.Vector("size");
    if (c.size.x <= 0 || c.size.y <= 0 || c.size.z <= 0) r.Fail("a box needs a positive size");
  } else if (type == "sphere") {
    c.type = ShapeKind::Sphere;
    c.radius = r.Number("radius");
    if (c.radius <= 0) r.Fail("a sphere needs a positive radius");
  } else if (type == "capsule") {
    c.type = ShapeKind::Capsule;
    c.radius = r.Number("radius");
    c.height = r.Number("height");
    std::string axis = r.String("axis", std::string("z"));
    if (axis == "x") c.axis = 0;
    else if (axis == "y") c.axis = 1;
    else if (axis == "z") c.axis = 2;
    else r.Fail("'axis' must be x, y or z");
    // The height includes both end caps. A radius of 0.07 needs at least 0.14; a height of 0.63
    // leaves a straight middle of 0.49.
    if (c.radius <= 0 || c.height < 2 * c.radius) r.Fail("a capsule needs a radius above 0 and a height of at least two radii");
  } else {
    r.Fail("unknown collider type '" + type + "' (box, sphere or capsule)");
  }
  r.Done();
  return c;
}

JointPreset ReadPreset(const std::string& name, const json& j, const std::string& where) {
  Reader r(j, where);
  JointPreset p;
  p.name = name;
  p.axis = r.Vector("axis");
  p.secondaryAxis = r.Vector("secondaryAxis");
  p.lowX = r.Number("lowX");
  p.highX = r.Number("highX");
  p.y = r.Number("y");
  p.z = r.Number("z");
  p.spring = r.Number("spring");
  p.damper = r.Number("damper");
  // The default is the largest float, in effect no cap on the force.
  p.maxForce = r.Number("maxForce", p.maxForce);
  p.why = r.String("why");
  if (p.why.empty()) r.Fail("'why' must give the reason for the values");
  // The two axes must span a plane. Their cross product vanishes if they are parallel or the
  // second is zero: (1,0,0) with (0,1,0) gives length 1 and passes, (1,0,0) with (-2,0,0) gives 0
  // and fails.
  if (glm::length(p.axis) < 1e-5f || glm::length(glm::cross(p.axis, p.secondaryAxis)) < 1e-5f)
    r.Fail("'axis' and 'secondaryAxis' must be non-zero and not parallel");
  if (p.lowX > p.highX) r.Fail("'lowX' must not exceed 'highX'");
  if (p.spring < 0 || p.damper < 0 || p.maxForce < 0) r.Fail("drive values must not be negative");
  r.Done();
  return p;
}

}  // namespace

// Returns null for an unknown name. The pointer leads into `parts` and is invalid once the vector
// reallocates; Parse calls this only after the last part is added.
const PartSpec* SkeletonDescription::Part(const std::string& n) const {
  for (auto& p : parts)
    if (p.name == n) return &p;
  return nullptr;
}

const JointPreset* SkeletonDescription::Preset(const std::string& n) const {
  for (auto& p : jointPresets)
    if (p.name == n) return &p;
  return nullptr;
}

SkeletonDescription SkeletonDescription::Parse(const json& doc, const std::string& file) {
  Reader r(doc, file);
  SkeletonDescription d;
  d.name = r.String("name");
  // Read and dropped, so that Done accepts the key.
  r.String("about", std::string());
  d.hipsPosition = r.Vector("hipsPosition", Vec3(0.0f));
  d.hipsRotation = engine::math::FromEuler(r.Vector("hipsRotation", Vec3(0.0f)));
  d.mass = r.Number("mass", 1.0f);
  if (d.mass <= 0) r.Fail("'mass' must be above 0");
  if (r.Has("solverIterations")) {
    Reader sr(r.At("solverIterations"), file + " solverIterations");
    // The fraction is cut off, so 0.5 becomes 0 and fails the check below.
    d.solverIterations = static_cast<int>(sr.Number("value"));
    sr.String("why");
    sr.Done();
    if (d.solverIterations < 1) sr.Fail("'value' must be at least 1");
  }

  // Read before the parts, whose 'joint' is looked up among the presets.
  const json& presets = r.At("jointPresets");
  if (!presets.is_object()) r.Fail("'jointPresets' must be an object");
  for (auto& [name, j] : presets.items())
    d.jointPresets.push_back(ReadPreset(name, j, file + " joint preset '" + name + "'"));

  const json& parts = r.At("parts");
  if (!parts.is_array() || parts.empty()) r.Fail("'parts' must be a non-empty array");
  std::set<std::string> names;
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string where = file + " part " + std::to_string(i);
    // This reader serves only to get the name, with the index as its location. The second one,
    // over the same object, can name the part in its messages; it reads "name" again because it
    // keeps its own set of seen keys.
    Reader pr(parts[i], where);
    PartSpec p;
    p.name = pr.String("name");
    where = file + " part '" + p.name + "'";
    Reader named(parts[i], where);
    named.String("name");
    p.parent = named.String("parent", std::string());
    p.position = named.Vector("position", Vec3(0.0f));
    p.rotation = engine::math::FromEuler(named.Vector("rotation", Vec3(0.0f)));
    p.joint = named.String("joint", std::string());
    p.collider = ReadCollider(named.At("collider"), where + " collider");
    if (named.Has("damage")) {
      Reader dr(named.At("damage"), where + " damage");
      p.damageSensitivity = dr.Number("sensitivity");
      if (dr.String("why").empty()) dr.Fail("'why' must give the reason for the value");
      dr.Done();
      if (!(p.damageSensitivity >= 0 && p.damageSensitivity <= 10)) dr.Fail("'sensitivity' must lie between 0 and 10");
    }
    named.Done();
    // insert() yields false for a duplicate. The part's own name is in the set from here on, which
    // is why the parent check below has to exclude it separately.
    if (p.name.empty() || !names.insert(p.name).second) named.Fail("part names must be present and unique");
    if (i == 0) {
      if (!p.parent.empty() || !p.joint.empty()) named.Fail("the first part is the root segment: no parent, no joint");
    } else {
      // Accepting only earlier parts rules out cycles and lets the builder create the tree in one
      // pass.
      if (p.parent.empty() || !names.count(p.parent) || p.parent == p.name)
        named.Fail("the parent must be a part listed before this one");
      if (p.joint.empty() || !d.Preset(p.joint)) named.Fail("'joint' must name a joint preset");
    }
    d.parts.push_back(std::move(p));
  }

  if (r.Has("ik")) {
    const json& ik = r.At("ik");
    if (!ik.is_array()) r.Fail("'ik' must be an array");
    std::set<std::string> keys;
    for (size_t i = 0; i < ik.size(); ++i) {
      Reader ir(ik[i], file + " ik " + std::to_string(i));
      IKSpec s;
      s.key = ir.String("key");
      s.bone = ir.String("bone");
      s.chainLength = static_cast<int>(ir.Number("chainLength", 2.0f));
      if (ir.Has("pole")) {
        Reader pr(ir.At("pole"), ir.Where() + " pole");
        PoleSpec pole;
        pole.name = pr.String("name");
        pole.parent = pr.String("parent");
        pole.position = pr.Vector("position");
        pr.Done();
        if (!d.Part(pole.parent)) pr.Fail("the pole's parent must be a part");
        // The pole joins the target skeleton, where a shared name would make a search by part name
        // ambiguous.
        if (names.count(pole.name)) pr.Fail("the pole's name must differ from every part's");
        s.pole = pole;
      }
      ir.Done();
      if (!keys.insert(s.key).second) ir.Fail("IK keys must be unique");
      const PartSpec* end = d.Part(s.bone);
      if (!end) ir.Fail("'bone' must name a part");
      // The chain must not climb past the root segment.
      int depth = 0;
      // Counts the steps up to the root; it ends because parents come earlier in the list. For
      // Hips, UpperLeg_R, LowerLeg_R, Foot_R the foot has depth 3, so lengths 1 to 3 pass. The
      // root itself has depth 0 and cannot end a chain.
      for (const PartSpec* p = end; p && !p->parent.empty(); p = d.Part(p->parent)) ++depth;
      if (s.chainLength < 1 || s.chainLength > depth) ir.Fail("'chainLength' must be between 1 and the bone's depth below the root");
      d.ik.push_back(std::move(s));
    }
  }
  // Left until after the optional "ik" lookup, or that key would be reported as unknown.
  r.Done();
  return d;
}

SkeletonDescription SkeletonDescription::Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw engine::Error(path + ": cannot be read");
  std::stringstream ss;
  ss << in.rdbuf();
  json doc;
  try {
    // An empty file also ends up here as a parse error. It is rethrown as engine::Error with the
    // path, the same type that Parse throws for faulty content.
    doc = json::parse(ss.str());
  } catch (const json::parse_error& e) {
    throw engine::Error(path + ": " + e.what());
  }
  return Parse(doc, path);
}

}  // namespace Varnholt::Strideon::Authoring
