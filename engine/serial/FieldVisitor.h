#pragma once
// Serialized fields of a component, listed once in its Visit(FieldVisitor&), serve
// loading from scene and template files, saving, and copying objects.
//
//   void Visit(engine::FieldVisitor& v) override {
//     v.Field("Speed", Speed);
//     v.Field("Target", Target);  // engine::Ref<Transform>: a reference by id in the file
//   }
//
// Supported field types: bool, integers, floats, enums (as numbers), std::string,
// Vec2/3/4, Quat ([x, y, z, w], or [x, y, z] Euler degrees when read), std::vector of
// any supported type, std::map<std::string, T>, Ref<T> to objects and components, and
// structs with a `void Visit(engine::FieldVisitor&)` member.
//
// Two styles of text: the scene style (vectors and quaternions as arrays, unknown
// fields an error) and the plain style of records kept as JSON text by the game
// (vectors as {"x", "y", "z"} objects, quaternions with "w" too, unknown members
// ignored). Both styles read vectors in either form. Non-finite floats are written
// as the strings "Infinity", "-Infinity" and "NaN" and read back from them; a scene
// holds no NaN, and vectors and quaternions only finite numbers.
//
// What no value can mean is refused with the field's place: numbers beyond their type,
// fractions for whole numbers, a zero quaternion, an enum value outside its range.
// Every enum read from a file declares its lowest and highest value beside it, found
// by argument lookup:
//
//   enum class LightType { Spot = 0, Directional = 1, Point = 2 };
//   constexpr std::pair<int64_t, int64_t> EnumLimits(LightType) { return {0, 2}; }
//
// In the plain style a 32-bit float is written as the shortest decimal that reads back to
// the same float (0.4f as 0.4, not 0.4000000059604645).
//
// A writer that wants members in the order the Visit lists them (JSON objects keep
// no order of their own) gives the visitor a KeyOrder: every object written records
// its member names there, in order, under the address of the object's storage.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"

namespace engine {

using Json = nlohmann::json;

// Member names of written objects in the order they were written (see above).
class KeyOrder {
 public:
  void Note(const Json& object, const std::string& name) {
    const Json::object_t* o = object.get_ptr<const Json::object_t*>();
    if (!o) return;
    auto& names = order_[o];
    for (const auto& n : names)
      if (n == name) return;
    names.push_back(name);
  }
  // The names recorded for `object`, or null.
  const std::vector<std::string>* Of(const Json& object) const {
    const Json::object_t* o = object.get_ptr<const Json::object_t*>();
    auto it = o ? order_.find(o) : order_.end();
    return it == order_.end() ? nullptr : &it->second;
  }

 private:
  std::unordered_map<const Json::object_t*, std::vector<std::string>> order_;
};

// Maps objects to ids in one file and back.
class ReferenceContext {
 public:
  virtual ~ReferenceContext() = default;
  // Writing: the id of an object, or 0 when it is outside the set being written.
  virtual int64_t IdOf(const Object* obj) = 0;
  // Reading: resolves `id` once every object of the file exists. An engine::Error from
  // `assign` is reported after `where`.
  virtual void Defer(int64_t id, bool external, const std::string& where,
                     std::function<void(Object*)> assign) = 0;
  // Reading: runs `fn` once every reference of the file has been resolved (at once
  // where nothing is deferred). Values built from read fields that hold references
  // (a dictionary rebuilt from its lists) wait for this.
  virtual void AfterResolve(std::function<void()> fn) { fn(); }
};

class FieldVisitor {
 public:
  FieldVisitor(Json& node, bool reading, ReferenceContext* refs, std::string where, bool plain = false)
      : node_(&node), reading_(reading), refs_(refs), where_(std::move(where)), plain_(plain) {}

  bool Reading() const { return reading_; }
  bool Writing() const { return !reading_; }
  const std::string& Where() const { return where_; }
  ReferenceContext* Refs() const { return refs_; }
  // The plain style (see above).
  bool Plain() const { return plain_; }
  // Writing: where member order is recorded (none by default).
  KeyOrder* Order() const { return order_; }
  void SetOrder(KeyOrder* order) { order_ = order; }

  template <class T>
  void Field(const char* name, T& value);

  // Reading: the names present in the node but never visited (unknown fields).
  std::vector<std::string> Unvisited() const {
    std::vector<std::string> out;
    if (node_->is_object())
      for (auto& [k, v] : node_->items())
        if (std::none_of(visited_.begin(), visited_.end(), [&k = k](const char* n) { return k == n; }))
          out.push_back(k);
    return out;
  }
  // Reading: refuses a value that was read (or kept) but means nothing, naming the
  // field, e.g. v.Refuse("FieldOfView", "0 makes no projection").
  [[noreturn]] void Refuse(const char* field, const std::string& what) const {
    throw Error(where_ + " field '" + field + "': " + what);
  }
  // Raises engine::Error for unknown fields.
  void CheckAllVisited() const {
    auto u = Unvisited();
    if (!u.empty()) throw Error(where_ + ": unknown field '" + u.front() + "'");
  }

 private:
  Json* node_;
  bool reading_;
  ReferenceContext* refs_;
  std::string where_;
  bool plain_ = false;
  KeyOrder* order_ = nullptr;
  std::vector<const char*> visited_;  // the names given to Field (literals)
  std::string fieldWhere_;            // the place of the field being read
};

template <class T, class = void>
struct HasVisit : std::false_type {};
template <class T>
struct HasVisit<T, std::void_t<decltype(std::declval<T&>().Visit(std::declval<FieldVisitor&>()))>> : std::true_type {};

template <class T, class = void>
struct FieldCodec;

namespace detail {
[[noreturn]] inline void Bad(const std::string& where, const std::string& what) {
  throw Error(where + ": " + what);
}
// The double of the shortest decimal text that reads back as `f`.
inline double ShortestFloat(float f) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  double d = f;
  std::from_chars(buf, r.ptr, d);
  return d;
}
inline Json WriteFloats(const float* v, int n, bool plain, KeyOrder* order) {
  static const char* const names[] = {"x", "y", "z", "w"};
  Json j = plain ? Json::object() : Json::array();
  for (int i = 0; i < n; ++i) {
    if (plain) {
      j[names[i]] = std::isfinite(v[i]) ? Json(ShortestFloat(v[i])) : Json(v[i]);
      if (order) order->Note(j, names[i]);
    } else {
      j.push_back(v[i]);
    }
  }
  return j;
}
inline std::string NumberText(double d) {
  std::ostringstream s;
  s << d;
  return s.str();
}
// A number read into a floating type; one the type cannot hold is refused.
template <class T>
T ToFloat(const Json& j, const std::string& where) {
  const double d = j.get<double>();
  if (!std::isfinite(d)) Bad(where, "not a finite number");
  // Past this a double rounds to infinity as a float.
  if constexpr (std::is_same_v<T, float>)
    if (std::fabs(d) >= 0x1.ffffffp127) Bad(where, NumberText(d) + " is out of range");
  return static_cast<T>(d);
}
// A number read into an integer type: whole and within the type's range.
template <class T>
T ToInteger(const Json& j, const std::string& where) {
  using L = std::numeric_limits<T>;
  if (j.is_number_unsigned()) {
    const uint64_t u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(L::max())) Bad(where, std::to_string(u) + " is out of range");
    return static_cast<T>(u);
  }
  if (j.is_number_integer()) {
    const int64_t i = j.get<int64_t>();
    if ((i < 0 && (!L::is_signed || i < static_cast<int64_t>(L::min()))) ||
        (i > 0 && static_cast<uint64_t>(i) > static_cast<uint64_t>(L::max())))
      Bad(where, std::to_string(i) + " is out of range");
    return static_cast<T>(i);
  }
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::floor(d) != d) Bad(where, "expected a whole number, got " + NumberText(d));
  const double limit = std::ldexp(1.0, L::digits);  // the type holds [-limit or 0, limit)
  if (d >= limit || d < (L::is_signed ? -limit : 0.0)) Bad(where, NumberText(d) + " is out of range");
  return static_cast<T>(d);
}
inline void ReadFloats(const Json& j, float* out, int n, const std::string& where) {
  if (j.is_object()) {
    // {"x": .., "y": .., "z": .., "w": ..}: members that are absent keep their value.
    static const char* const names[] = {"x", "y", "z", "w"};
    for (auto& [k, v] : j.items()) {
      int i = 0;
      while (i < n && k != names[i]) ++i;
      if (i == n) Bad(where, "unknown member '" + k + "'");
      if (!v.is_number()) Bad(where, "expected a number for '" + k + "'");
      out[i] = ToFloat<float>(v, where);
    }
    return;
  }
  if (!j.is_array() || static_cast<int>(j.size()) != n) Bad(where, "expected an array of " + std::to_string(n) + " numbers");
  for (int i = 0; i < n; ++i) {
    if (!j[i].is_number()) Bad(where, "expected a number");
    out[i] = ToFloat<float>(j[i], where);
  }
}
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static void Write(Json& j, const bool& v, FieldVisitor&) { j = v; }
  static void Read(const Json& j, bool& v, FieldVisitor&, const std::string& w) {
    if (!j.is_boolean()) detail::Bad(w, "expected true or false");
    v = j.get<bool>();
  }
};
template <>
struct FieldCodec<std::string> {
  static void Write(Json& j, const std::string& v, FieldVisitor&) { j = v; }
  static void Read(const Json& j, std::string& v, FieldVisitor&, const std::string& w) {
    if (!j.is_string()) detail::Bad(w, "expected a string");
    v = j.get<std::string>();
  }
};
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static void Write(Json& j, const T& v, FieldVisitor& fv) {
    if constexpr (std::is_floating_point_v<T>) {
      if (std::isinf(v)) {
        j = v > 0 ? "Infinity" : "-Infinity";
        return;
      }
      if (std::isnan(v)) {  // JSON has no NaN either; a plain null would not read back
        j = "NaN";
        return;
      }
      if constexpr (std::is_same_v<T, float>) {
        if (fv.Plain()) {
          j = detail::ShortestFloat(v);
          return;
        }
      }
    }
    j = v;
  }
  static void Read(const Json& j, T& v, FieldVisitor& fv, const std::string& w) {
    if (j.is_string() && std::is_floating_point_v<T>) {
      // Infinity is written as a string because JSON has no such number.
      auto s = j.get<std::string>();
      if (s == "Infinity") { v = std::numeric_limits<T>::infinity(); return; }
      if (s == "-Infinity") { v = -std::numeric_limits<T>::infinity(); return; }
      if (s == "NaN") {
        if (!fv.Plain()) detail::Bad(w, "NaN is not a number a scene can hold");
        v = std::numeric_limits<T>::quiet_NaN();
        return;
      }
    }
    if (!j.is_number()) detail::Bad(w, "expected a number");
    if constexpr (std::is_floating_point_v<T>)
      v = detail::ToFloat<T>(j, w);
    else
      v = detail::ToInteger<T>(j, w);
  }
};
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void Write(Json& j, const T& v, FieldVisitor&) { j = static_cast<int64_t>(v); }
  static void Read(const Json& j, T& v, FieldVisitor&, const std::string& w) {
    static_assert(requires { EnumLimits(T{}); }, "declare EnumLimits(T) beside an enum that files hold");
    if (!j.is_number()) detail::Bad(w, "expected a whole number");
    const int64_t i = detail::ToInteger<int64_t>(j, w);
    constexpr std::pair<int64_t, int64_t> range = EnumLimits(T{});
    if (i < range.first || i > range.second)
      detail::Bad(w, std::to_string(i) + " is out of range (" + std::to_string(range.first) + " to " +
                         std::to_string(range.second) + ")");
    v = static_cast<T>(i);
  }
};
template <>
struct FieldCodec<Vec2> {
  static void Write(Json& j, const Vec2& v, FieldVisitor& fv) { j = detail::WriteFloats(&v.x, 2, fv.Plain(), fv.Order()); }
  static void Read(const Json& j, Vec2& v, FieldVisitor&, const std::string& w) { detail::ReadFloats(j, &v.x, 2, w); }
};
template <>
struct FieldCodec<Vec3> {
  static void Write(Json& j, const Vec3& v, FieldVisitor& fv) { j = detail::WriteFloats(&v.x, 3, fv.Plain(), fv.Order()); }
  static void Read(const Json& j, Vec3& v, FieldVisitor&, const std::string& w) { detail::ReadFloats(j, &v.x, 3, w); }
};
template <>
struct FieldCodec<Vec4> {
  static void Write(Json& j, const Vec4& v, FieldVisitor& fv) { j = detail::WriteFloats(&v.x, 4, fv.Plain(), fv.Order()); }
  static void Read(const Json& j, Vec4& v, FieldVisitor&, const std::string& w) { detail::ReadFloats(j, &v.x, 4, w); }
};
template <>
struct FieldCodec<Quat> {
  static void Write(Json& j, const Quat& q, FieldVisitor& fv) {
    const float f[4] = {q.x, q.y, q.z, q.w};
    j = detail::WriteFloats(f, 4, fv.Plain(), fv.Order());
  }
  static void Read(const Json& j, Quat& q, FieldVisitor&, const std::string& w) {
    if (j.is_array() && j.size() == 3) {
      Vec3 e;
      detail::ReadFloats(j, &e.x, 3, w);
      q = math::FromEuler(e);
      return;
    }
    float f[4] = {q.x, q.y, q.z, q.w};
    detail::ReadFloats(j, f, 4, w);
    q = Quat(f[3], f[0], f[1], f[2]);
    double len = 0;
    for (float c : f) len += static_cast<double>(c) * c;
    len = std::sqrt(len);
    if (!(len > 1e-6)) detail::Bad(w, "a zero quaternion is no rotation");
    // Keep stored unit quaternions bit for bit; normalise only what is off.
    const float flen = glm::length(q);
    if (!std::isfinite(flen)) {  // too long for a float's square: scale down first
      q = Quat(static_cast<float>(f[3] / len), static_cast<float>(f[0] / len), static_cast<float>(f[1] / len),
               static_cast<float>(f[2] / len));
    } else if (std::abs(flen - 1.0f) > 1e-5f) {
      q = math::Normalize(q);
    }
  }
};
template <class T>
struct FieldCodec<std::vector<T>> {
  static void Write(Json& j, const std::vector<T>& v, FieldVisitor& fv) {
    j = Json::array();
    for (const auto& e : v) {
      Json ej;
      FieldCodec<T>::Write(ej, e, fv);
      j.push_back(std::move(ej));
    }
  }
  static void Read(const Json& j, std::vector<T>& v, FieldVisitor& fv, const std::string& w) {
    if (!j.is_array()) detail::Bad(w, "expected an array");
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) FieldCodec<T>::Read(j[i], v[i], fv, w + "[" + std::to_string(i) + "]");
  }
};
template <class T>
struct FieldCodec<std::map<std::string, T>> {
  static void Write(Json& j, const std::map<std::string, T>& m, FieldVisitor& fv) {
    j = Json::object();
    for (auto& [k, e] : m) FieldCodec<T>::Write(j[k], e, fv);
  }
  static void Read(const Json& j, std::map<std::string, T>& m, FieldVisitor& fv, const std::string& w) {
    if (!j.is_object()) detail::Bad(w, "expected an object");
    m.clear();
    for (auto& [k, e] : j.items()) FieldCodec<T>::Read(e, m[k], fv, w + "." + k);
  }
};
template <class T>
struct FieldCodec<Ref<T>> {
  static void Write(Json& j, const Ref<T>& r, FieldVisitor& fv) {
    const Object* o = r.Get();
    if (!o) {
      j = nullptr;
      return;
    }
    int64_t id = fv.Refs() ? fv.Refs()->IdOf(o) : 0;
    if (id != 0) {
      j = Json{{"ref", id}};
    } else {
      j = Json{{"extern", o->InstanceId()}};
    }
  }
  static void Read(const Json& j, Ref<T>& r, FieldVisitor& fv, const std::string& w) {
    if (j.is_null()) {
      r = Ref<T>();
      return;
    }
    bool external = j.is_object() && j.contains("extern");
    if (!j.is_object() || (!j.contains("ref") && !external)) detail::Bad(w, "expected {\"ref\": id} or null");
    const Json& idj = external ? j["extern"] : j["ref"];
    if (!idj.is_number()) detail::Bad(w, "an id is a whole number");
    int64_t id = detail::ToInteger<int64_t>(idj, w);
    if (!fv.Refs()) detail::Bad(w, "references cannot be read here");
    Ref<T>* slot = &r;
    // Small enough for std::function to hold without an allocation; a fault is
    // reported with the field's place by the context.
    fv.Refs()->Defer(id, external, w, [slot, id](Object* o) {
      T* t = dynamic_cast<T*>(o);
      // An object's id also names its components, and a component's id its object.
      if (o && !t) {
        if constexpr (std::is_base_of_v<Component, T>) {
          if (auto* go = dynamic_cast<GameObject*>(o)) t = go->GetComponent<T>();
        } else if constexpr (std::is_same_v<GameObject, T>) {
          if (auto* c = dynamic_cast<Component*>(o)) t = &c->GetGameObject();
        }
      }
      if (o && !t) throw Error("entry " + std::to_string(id) + " is not of the field's type");
      *slot = Ref<T>(t);
    });
  }
};
template <class T>
struct FieldCodec<T, std::enable_if_t<HasVisit<T>::value && !std::is_base_of_v<Object, T>>> {
  static void Write(Json& j, T& v, FieldVisitor& fv) {
    j = Json::object();
    FieldVisitor inner(j, false, fv.Refs(), fv.Where(), fv.Plain());
    inner.SetOrder(fv.Order());
    v.Visit(inner);
  }
  static void Write(Json& j, const T& v, FieldVisitor& fv) { Write(j, const_cast<T&>(v), fv); }
  static void Read(const Json& j, T& v, FieldVisitor& fv, const std::string& w) {
    if (!j.is_object()) detail::Bad(w, "expected an object");
    // Reading never changes the node.
    FieldVisitor inner(const_cast<Json&>(j), true, fv.Refs(), w, fv.Plain());
    v.Visit(inner);
    if (!fv.Plain()) inner.CheckAllVisited();
  }
};

template <class T>
void FieldVisitor::Field(const char* name, T& value) {
  if (!reading_) {
    FieldCodec<T>::Write((*node_)[name], value, *this);
    if (order_) order_->Note(*node_, name);
    return;
  }
  if (!node_->is_object()) return;
  auto it = node_->find(name);
  if (it == node_->end()) return;  // absent: keep the default
  visited_.push_back(name);
  // One buffer for every field's place: no codec reads a field of this visitor while
  // it reads one.
  fieldWhere_.assign(where_).append(" field '").append(name).append("'");
  FieldCodec<T>::Read(*it, value, *this, fieldWhere_);
}

}  // namespace engine
