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
// as the strings "Infinity", "-Infinity" and "NaN" and read back from them. In the
// plain style a 32-bit float is written as the shortest decimal that reads back to
// the same float (0.4f as 0.4, not 0.4000000059604645).
//
// A writer that wants members in the order the Visit lists them (JSON objects keep
// no order of their own) gives the visitor a KeyOrder: every object written records
// its member names there, in order, under the address of the object's storage.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <type_traits>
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
  // Reading: resolves `id` once every object of the file exists.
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
        if (!visited_.count(k)) out.push_back(k);
    return out;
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
  std::set<std::string> visited_;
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
inline void ReadFloats(const Json& j, float* out, int n, const std::string& where) {
  if (j.is_object()) {
    // {"x": .., "y": .., "z": .., "w": ..}: members that are absent keep their value.
    static const char* const names[] = {"x", "y", "z", "w"};
    for (auto& [k, v] : j.items()) {
      int i = 0;
      while (i < n && k != names[i]) ++i;
      if (i == n) Bad(where, "unknown member '" + k + "'");
      if (!v.is_number()) Bad(where, "expected a number for '" + k + "'");
      out[i] = v.get<float>();
    }
    return;
  }
  if (!j.is_array() || static_cast<int>(j.size()) != n) Bad(where, "expected an array of " + std::to_string(n) + " numbers");
  for (int i = 0; i < n; ++i) {
    if (!j[i].is_number()) Bad(where, "expected a number");
    out[i] = j[i].get<float>();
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
  static void Read(const Json& j, T& v, FieldVisitor&, const std::string& w) {
    if (j.is_string() && std::is_floating_point_v<T>) {
      // Infinity is written as a string because JSON has no such number.
      auto s = j.get<std::string>();
      if (s == "Infinity") { v = std::numeric_limits<T>::infinity(); return; }
      if (s == "-Infinity") { v = -std::numeric_limits<T>::infinity(); return; }
      if (s == "NaN") { v = std::numeric_limits<T>::quiet_NaN(); return; }
    }
    if (!j.is_number()) detail::Bad(w, "expected a number");
    v = j.get<T>();
  }
};
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void Write(Json& j, const T& v, FieldVisitor&) { j = static_cast<int64_t>(v); }
  static void Read(const Json& j, T& v, FieldVisitor&, const std::string& w) {
    if (!j.is_number_integer()) detail::Bad(w, "expected a whole number");
    v = static_cast<T>(j.get<int64_t>());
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
    // Keep stored unit quaternions bit for bit; normalise only what is off.
    if (std::abs(glm::length(q) - 1.0f) > 1e-5f) q = math::Normalize(q);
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
    int64_t id = external ? j["extern"].get<int64_t>() : j["ref"].get<int64_t>();
    if (!fv.Refs()) detail::Bad(w, "references cannot be read here");
    Ref<T>* slot = &r;
    std::string where = w;
    fv.Refs()->Defer(id, external, w, [slot, where, id](Object* o) {
      T* t = dynamic_cast<T*>(o);
      // An object's id also names its components, and a component's id its object.
      if (o && !t) {
        if constexpr (std::is_base_of_v<Component, T>) {
          if (auto* go = dynamic_cast<GameObject*>(o)) t = go->GetComponent<T>();
        } else if constexpr (std::is_same_v<GameObject, T>) {
          if (auto* c = dynamic_cast<Component*>(o)) t = &c->GetGameObject();
        }
      }
      if (o && !t) throw Error(where + ": entry " + std::to_string(id) + " is not of the field's type");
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
    Json copy = j;
    FieldVisitor inner(copy, true, fv.Refs(), w, fv.Plain());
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
  visited_.insert(name);
  FieldCodec<T>::Read(*it, value, *this, where_ + " field '" + name + "'");
}

}  // namespace engine
