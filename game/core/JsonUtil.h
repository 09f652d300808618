#pragma once
// Records as JSON text and back.
//
// Works for every type the engine's field visitor knows: structs with a
// `void Visit(engine::FieldVisitor&)` member (members by name), numbers, strings,
// vectors, string-keyed maps, and SerializableDictionary. The text is the plain style:
// members in the order the Visit lists them, 32-bit floats as their shortest exact
// decimal, 2D, 3D and 4D vectors as objects {"x", "y", "z", "w"}, members missing from the text
// keep their defaults, unknown members are ignored. Every failure (malformed text, a
// value of the wrong kind, text that cannot be written) raises engine::Error with the
// reason; no value is returned then.
//
// Any thread: each call holds the facade's lock around its use of the serializer.
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/serial/FieldVisitor.h"

namespace Varnholt::Utils {

class JsonUtil {
 public:
  // Compact text (no insignificant white space) unless `pretty`, which indents by two.
  template <class T>
  static std::string Serialize(const T& value, bool pretty);
  // A null value cannot be written.
  template <class T>
  static std::string Serialize(const T* value, bool pretty) {
    if (!value) throw engine::Error("JsonUtil: cannot serialize a null value");
    return Serialize(*value, pretty);
  }

  // A new T (default-constructed, then the members found in the text).
  template <class T>
  static T Deserialize(const std::string& json);

 private:
  // Recursive: a Visit may itself use the facade.
  static std::recursive_mutex& Lock();
  static std::string Dump(const nlohmann::json& j, const engine::KeyOrder& order, bool pretty);
  static nlohmann::json Parse(const std::string& text);
};

template <class T>
std::string JsonUtil::Serialize(const T& value, bool pretty) {
  std::lock_guard lock(Lock());
  nlohmann::json out;
  nlohmann::json scratch;
  engine::FieldVisitor visitor(scratch, false, nullptr, "JsonUtil", true);
  engine::KeyOrder order;
  visitor.SetOrder(&order);
  engine::FieldCodec<T>::Write(out, value, visitor);
  return Dump(out, order, pretty);
}

template <class T>
T JsonUtil::Deserialize(const std::string& json) {
  std::lock_guard lock(Lock());
  nlohmann::json in = Parse(json);
  nlohmann::json scratch;
  engine::FieldVisitor visitor(scratch, true, nullptr, "JsonUtil", true);
  T value{};
  engine::FieldCodec<T>::Read(in, value, visitor, "JsonUtil");
  return value;
}

}  // namespace Varnholt::Utils
