/*
 * Turns a scene, given as JSON text or as a JSON tree, into flat lists of object and component
 * entries linked by index. For text, Parse checks the nesting depth, then feeds parser events to
 * SceneTextReader, which copies member values into the document. For a tree, SceneJsonReader makes
 * the same kind of entries but points them into the caller's JSON. Neither way judges the content:
 * entries that are not objects, lists of the wrong type and unknown keys are recorded in the
 * entries for whoever reads the document.
 */
#include "engine/serial/SceneDocument.h"

#include <string_view>
#include <vector>

#include <simdjson.h>

#include "engine/core/Log.h"

namespace engine {

using Json = nlohmann::json;

namespace {

// The members an object entry and a component entry may hold.
enum class Member : uint8_t {
  // Any key without a meaning at its level; its value is skipped.
  Other,
  Objects,  // the document's list
  Name,
  Id,
  Layer,
  Active,
  Position,
  Rotation,
  Scale,
  Components,
  Children,
  Type,
  Enabled,
  Fields,
};

// Shared by both readers, so text and tree know the same member names.
Member ObjectMember(std::string_view k) {
  if (k == "id") return Member::Id;
  if (k == "name") return Member::Name;
  if (k == "active") return Member::Active;
  if (k == "layer") return Member::Layer;
  if (k == "position") return Member::Position;
  if (k == "rotation") return Member::Rotation;
  if (k == "scale") return Member::Scale;
  if (k == "components") return Member::Components;
  if (k == "children") return Member::Children;
  return Member::Other;
}

Member ComponentMember(std::string_view k) {
  if (k == "type") return Member::Type;
  if (k == "id") return Member::Id;
  if (k == "enabled") return Member::Enabled;
  if (k == "fields") return Member::Fields;
  return Member::Other;
}

// Keeps the alphabetically smallest unknown key, not the first one met: "b" then "a" leaves "a".
// Text order therefore does not matter, which matches a JSON tree, whose keys are sorted.
void NoteUnknown(std::optional<std::string>& first, const std::string& key) {
  if (!first || key < *first) first = key;
}

}  // namespace

// Reads the text's events: the object tree into the document's lists, member values
// into JSON values of their own.
class SceneTextReader {
 public:
  explicit SceneTextReader(SceneDocument& doc) : doc_(doc) {}

  // The scalar events all end in Value, which decides by the current state where the value goes or
  // whether it is dropped.
  bool null() { return Value(Json(nullptr)); }
  bool boolean(bool b) { return Value(Json(b)); }
  bool number_integer(Json::number_integer_t n) { return Value(Json(n)); }
  bool number_unsigned(Json::number_unsigned_t n) { return Value(Json(n)); }
  bool number_float(Json::number_float_t n, const std::string&) { return Value(Json(n)); }
  bool string(std::string& s) { return Value(Json(std::move(s))); }
  bool binary(Json::binary_t&) { return Value(Json()); }

  // Each opening or closing event is handled in one of three states, tested in this order: inside
  // a value being kept (values_ not empty), inside one being skipped (skip_ above zero), or in the
  // object tree (frames_).
  bool start_object(std::size_t) {
    if (!values_.empty()) return Open(Json::value_t::object);
    // Only the depth is counted while skipping, so that the matching close can be told from inner
    // ones.
    if (skip_) return ++skip_, true;
    switch (At()) {
      case Frame::Top:
        frames_.push_back({Frame::Document});
        return true;
      case Frame::ObjectList: {
        const int32_t i = NewObject();
        frames_.push_back({Frame::Object, i});
        return true;
      }
      case Frame::ComponentList: {
        const int32_t i = NewComponent();
        frames_.push_back({Frame::Component, i});
        return true;
      }
      case Frame::Document:
      case Frame::Object:
      case Frame::Component:
        return MemberValueOpens(Json::value_t::object);
    }
    return true;
  }

  bool key(std::string& k) {
    if (!values_.empty()) {
      // A repeated key finds its existing member, so the later value replaces the earlier. The
      // pointer is set anew by each key, before the value that uses it arrives.
      member_ = &(*values_.back())[k];
      return true;
    }
    if (skip_) return true;
    Frame& f = frames_.back();
    switch (f.kind) {
      case Frame::Document:
        current_ = k == "objects" ? Member::Objects : Member::Other;
        break;
      case Frame::Object:
        current_ = ObjectMember(k);
        if (current_ == Member::Other) NoteUnknown(doc_.objects_[static_cast<size_t>(f.index)].unknownKey, k);
        break;
      case Frame::Component:
        current_ = ComponentMember(k);
        if (current_ == Member::Other) NoteUnknown(doc_.components_[static_cast<size_t>(f.index)].unknownKey, k);
        break;
      // Keys arrive only inside objects, so the list frames have nothing to do here.
      default:
        break;
    }
    return true;
  }

  bool end_object() {
    if (!values_.empty()) return Close();
    if (skip_) return --skip_, true;
    frames_.pop_back();
    return true;
  }

  bool start_array(std::size_t) {
    if (!values_.empty()) return Open(Json::value_t::array);
    if (skip_) return ++skip_, true;
    switch (At()) {
      case Frame::Top:
        // A document whose top level is an array is skipped whole and ends up without an object
        // list.
        return Skip();
      case Frame::ObjectList:
        // An entry of the wrong type still takes its place in the list, marked as not an object,
        // and its content is skipped.
        NewObject(false);
        return Skip();
      case Frame::ComponentList:
        NewComponent(false);
        return Skip();
      case Frame::Document:
        if (current_ == Member::Objects) {
          doc_.hasObjectList_ = true;
          // A repeated "objects" list starts over. Entries of the earlier one stay in objects_ but
          // nothing links to them any more.
          doc_.firstRoot_ = doc_.lastRoot_ = -1;
          frames_.push_back({Frame::ObjectList, -1});
          return true;
        }
        return Skip();
      case Frame::Object: {
        ObjectEntry& o = doc_.objects_[static_cast<size_t>(frames_.back().index)];
        if (current_ == Member::Components) {
          o.componentsValue = nullptr;
          // An object's components lie side by side from this index, since nothing inside a
          // component list can add components for another object. A start and a count are enough;
          // children need links, as their own descendants come between them.
          o.firstComponent = static_cast<int32_t>(doc_.components_.size());
          o.componentCount = 0;
          frames_.push_back({Frame::ComponentList, frames_.back().index});
          return true;
        }
        if (current_ == Member::Children) {
          o.childrenValue = nullptr;
          // The later of two "children" members wins: the old chain is dropped here, and an
          // earlier value that was not a list is cleared above.
          o.firstChild = o.lastChild = -1;
          frames_.push_back({Frame::ObjectList, frames_.back().index});
          return true;
        }
        return MemberValueOpens(Json::value_t::array);
      }
      case Frame::Component:
        return MemberValueOpens(Json::value_t::array);
    }
    return true;
  }

  bool end_array() {
    if (!values_.empty()) return Close();
    if (skip_) return --skip_, true;
    frames_.pop_back();
    return true;
  }

  // A template, so that the throw keeps the exception's own type; Parse catches it by its base
  // class.
  template <class Exception>
  bool parse_error(std::size_t, const std::string&, const Exception& e) {
    throw e;
  }

 private:
  // One open level of the object tree. The kinds decide what the next event means, and an empty
  // stack stands for the top of the document.
  struct Frame {
    enum Kind : uint8_t { Top, Document, ObjectList, Object, ComponentList, Component } kind;
    int32_t index = -1;  // the object or component; for a list, the object that holds it (-1: the roots)
  };

  Frame::Kind At() const { return frames_.empty() ? Frame::Top : frames_.back().kind; }

  bool Skip() {
    // The opening bracket has already been seen, so the count starts at one and its matching close
    // brings it back to zero.
    skip_ = 1;
    return true;
  }

  // Appends an entry and links it as the last child of the object that holds the open list, or as
  // the last root. The innermost frame must be an ObjectList.
  int32_t NewObject(bool isObject = true) {
    const int32_t i = static_cast<int32_t>(doc_.objects_.size());
    doc_.objects_.emplace_back().isObject = isObject;
    const int32_t parent = frames_.back().index;
    // Taken after the append, so these references hold even if growing the list moves its entries.
    int32_t& first = parent < 0 ? doc_.firstRoot_ : doc_.objects_[static_cast<size_t>(parent)].firstChild;
    int32_t& last = parent < 0 ? doc_.lastRoot_ : doc_.objects_[static_cast<size_t>(parent)].lastChild;
    // For a root A with child B, followed by a root C, the indices are 0, 1 and 2: A's firstChild
    // is 1 and A's next is 2.
    if (last < 0) first = i;
    else doc_.objects_[static_cast<size_t>(last)].next = i;
    last = i;
    return i;
  }

  int32_t NewComponent(bool isObject = true) {
    const int32_t i = static_cast<int32_t>(doc_.components_.size());
    doc_.components_.emplace_back().isObject = isObject;
    // The frame of a component list carries the index of its owning object, which is the one
    // counted here.
    ++doc_.objects_[static_cast<size_t>(frames_.back().index)].componentCount;
    return i;
  }

  // Where a finished member value goes.
  Json* Slot() {
    Frame& f = frames_.back();
    if (f.kind == Frame::Document && current_ == Member::Objects) {
      // A later "objects" member that is not a list takes the place of an earlier one.
      doc_.hasObjectList_ = false;
      doc_.firstRoot_ = doc_.lastRoot_ = -1;
      return nullptr;
    }
    if (f.kind == Frame::Object) {
      ObjectEntry& o = doc_.objects_[static_cast<size_t>(f.index)];
      auto keep = [&](const Json*& p) -> Json* {
        // Entries keep pointers to these values, so values_ must not move its elements as it
        // grows. A repeated member gets a new value and the pointer moves to it.
        Json* v = &doc_.values_.emplace_back();
        p = v;
        return v;
      };
      switch (current_) {
        case Member::Name: return keep(o.name);
        case Member::Id: return keep(o.id);
        case Member::Layer: return keep(o.layer);
        case Member::Active: return keep(o.active);
        // A value that is not a list replaces an earlier list, so the count goes back to zero.
        case Member::Components: o.componentCount = 0; return keep(o.componentsValue);
        case Member::Children: o.firstChild = o.lastChild = -1; return keep(o.childrenValue);
        case Member::Position:
        case Member::Rotation:
        case Member::Scale: {
          // The three pose members share one JSON object, made when the first of them appears. A
          // null pose thus means that none was given. The cast is sound because this reader
          // created the object.
          if (!o.pose) o.pose = &doc_.values_.emplace_back(Json::object());
          const char* key = current_ == Member::Position ? "position" : current_ == Member::Rotation ? "rotation" : "scale";
          return &(*const_cast<Json*>(o.pose))[key];
        }
        default: return nullptr;
      }
    }
    if (f.kind == Frame::Component) {
      ComponentEntry& c = doc_.components_[static_cast<size_t>(f.index)];
      auto keep = [&](const Json*& p) -> Json* {
        Json* v = &doc_.values_.emplace_back();
        p = v;
        return v;
      };
      switch (current_) {
        case Member::Type: return keep(c.type);
        case Member::Id: return keep(c.id);
        case Member::Enabled: return keep(c.enabled);
        case Member::Fields: return keep(c.fields);
        default: return nullptr;
      }
    }
    return nullptr;
  }

  // A member's value that is an object or an array of its own: kept whole, or skipped.
  bool MemberValueOpens(Json::value_t type) {
    // Slot also resets links and counts, so it must run once per member value, even when the value
    // is then skipped.
    Json* slot = Slot();
    if (!slot) return Skip();
    *slot = Json(type);
    values_.push_back(slot);
    return true;
  }

  bool Value(Json&& v) {
    if (!values_.empty()) {
      Json& top = *values_.back();
      // Inside an array values are appended in order; inside an object the last key has already
      // chosen the place.
      if (top.is_array()) top.push_back(std::move(v));
      else *member_ = std::move(v);
      return true;
    }
    if (skip_) return true;
    switch (At()) {
      // A lone scalar as the whole document is accepted and leaves the document empty.
      case Frame::Top:
        return true;
      case Frame::ObjectList:
        NewObject(false);
        return true;
      case Frame::ComponentList:
        NewComponent(false);
        return true;
      default:
        if (Json* slot = Slot()) *slot = std::move(v);
        return true;
    }
  }

  // Starts a container within a kept value and makes it the innermost one.
  bool Open(Json::value_t type) {
    Json& top = *values_.back();
    Json* child;
    if (top.is_array()) {
      top.push_back(Json(type));
      // A later append may move this element, but by then it has been closed and its pointer
      // popped, because only the innermost container is filled.
      child = &top.back();
    } else {
      *member_ = Json(type);
      child = member_;
    }
    values_.push_back(child);
    return true;
  }

  bool Close() {
    values_.pop_back();
    return true;
  }

  SceneDocument& doc_;
  std::vector<Frame> frames_;
  std::vector<Json*> values_;  // the JSON values being filled, innermost last
  Json* member_ = nullptr;     // the member of the innermost object being filled
  Member current_ = Member::Other;  // the member whose value comes next
  int skip_ = 0;  // depth inside a value that is skipped
};

namespace {

// A parsed value's events in text order, numbers classed as the JSON library classes
// them (whole numbers without a sign as unsigned).
void Replay(simdjson::dom::element e, SceneTextReader& r) {
  using T = simdjson::dom::element_type;
  // Sizes are passed as 0 because the reader ignores them. The recursion is bounded by the depth
  // check that Parse makes first.
  switch (e.type()) {
    case T::ARRAY: {
      r.start_array(0);
      const simdjson::dom::array list = e.get_array().value_unsafe();  // a copy: the result is a temporary
      for (simdjson::dom::element v : list) Replay(v, r);
      r.end_array();
      break;
    }
    case T::OBJECT: {
      r.start_object(0);
      const simdjson::dom::object members = e.get_object().value_unsafe();
      for (simdjson::dom::key_value_pair kv : members) {
        // The reader takes a mutable string, while the parser gives only a view into its own
        // buffer.
        std::string key(kv.key);
        r.key(key);
        Replay(kv.value, r);
      }
      r.end_object();
      break;
    }
    case T::INT64: {
      const int64_t i = e.get_int64().value_unsafe();
      // So 5 arrives as unsigned and -5 as signed, just as the JSON library would report them.
      if (i >= 0) r.number_unsigned(static_cast<uint64_t>(i));
      else r.number_integer(i);
      break;
    }
    case T::UINT64: r.number_unsigned(e.get_uint64().value_unsafe()); break;
    case T::DOUBLE: {
      static const std::string none;
      r.number_float(e.get_double().value_unsafe(), none);
      break;
    }
    case T::STRING: {
      std::string s(e.get_string().value_unsafe());
      r.string(s);
      break;
    }
    case T::BOOL: r.boolean(e.get_bool().value_unsafe()); break;
    case T::NULL_VALUE: r.null(); break;
  }
}

}  // namespace

// Counts open brackets in one pass, before any parser sees the text. With a limit of 2, "[[1]]"
// passes and the third bracket of "[[[" throws. Bracket kinds are not matched here; that is left
// to the parsers.
void SceneDocument::CheckDepth(const std::string& text, const std::string& file, int maxJsonDepth) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Steps over the escaped character, so that an escaped quote does not end the string and
      // brackets after it are not counted.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxJsonDepth)
        throw Error(file + ": nested more than " + std::to_string(maxJsonDepth) + " levels deep");
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
}

std::unique_ptr<SceneDocument> SceneDocument::Parse(const std::string& text, const std::string& file, int maxJsonDepth) {
  CheckDepth(text, file, maxJsonDepth);
  {
    // The fast tokenizer first; where it refuses the text (a fault, or numbers beyond
    // 64 bits, or a byte-order mark, which the JSON library reads), the JSON library
    // reads it again and has the last word, so both ways accept the same texts.
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (!parser.parse(text).get(root)) {
      // Created only once the whole text has parsed, so a refused text leaves no half-filled
      // document. Keys and strings are copied during the replay, and the result does not depend on
      // the parser, which ends with this block.
      auto doc = std::make_unique<SceneDocument>();
      SceneTextReader reader(*doc);
      Replay(root, reader);
      return doc;
    }
  }
  auto doc = std::make_unique<SceneDocument>();
  SceneTextReader reader(*doc);
  try {
    // The result can be ignored: the reader's handlers return true, and a syntax fault leaves as
    // an exception.
    Json::sax_parse(text, &reader);
  } catch (const Json::exception& e) {
    throw Error(file + ": not valid JSON: " + JsonErrorText(e));
  }
  return doc;
}

// Points the entries into a JSON tree, without recursion.
class SceneJsonReader {
 public:
  // The entries point into j, so j must outlive the document and stay unchanged. Without an
  // "objects" array the result is an empty document with hasObjectList_ left as it was
  // constructed.
  static std::unique_ptr<SceneDocument> Read(const Json& j) {
    auto doc = std::make_unique<SceneDocument>();
    if (!j.is_object()) return doc;
    auto list = j.find("objects");
    if (list == j.end() || !list->is_array()) return doc;
    doc->hasObjectList_ = true;
    struct Work {
      const Json* entry;
      int32_t parent;
    };
    // An explicit stack in place of recursion, so deep nesting costs heap memory and not call
    // stack.
    std::vector<Work> work;
    for (auto it = list->rbegin(); it != list->rend(); ++it) work.push_back({&*it, -1});
    // Children are read after their parent, in order: the stack holds them reversed.
    while (!work.empty()) {
      const Work w = work.back();
      work.pop_back();
      const int32_t i = static_cast<int32_t>(doc->objects_.size());
      // This is the only append to objects_ in a turn of the loop, so o stays valid to its end.
      ObjectEntry& o = doc->objects_.emplace_back();
      int32_t& first = w.parent < 0 ? doc->firstRoot_ : doc->objects_[static_cast<size_t>(w.parent)].firstChild;
      int32_t& last = w.parent < 0 ? doc->lastRoot_ : doc->objects_[static_cast<size_t>(w.parent)].lastChild;
      // Parents are taken before their children and siblings in order, so objects get the same
      // numbers as when read from text: A with child B, then C, are 0, 1 and 2.
      if (last < 0) first = i;
      else doc->objects_[static_cast<size_t>(last)].next = i;
      last = i;
      if (!w.entry->is_object()) {
        o.isObject = false;
        continue;
      }
      const Json* children = nullptr;
      for (auto it = w.entry->begin(); it != w.entry->end(); ++it) {
        const Json& v = it.value();
        switch (ObjectMember(it.key())) {
          case Member::Name: o.name = &v; break;
          case Member::Id: o.id = &v; break;
          case Member::Layer: o.layer = &v; break;
          case Member::Active: o.active = &v; break;
          case Member::Position:
          case Member::Rotation:
          // Points at the whole entry, not at an object of just these members, so a reader of pose
          // must look up the three keys and ignore the rest.
          case Member::Scale: o.pose = w.entry; break;
          case Member::Components:
            if (v.is_array()) {
              // The whole array is read at once, which keeps the components of one object side by
              // side.
              o.firstComponent = static_cast<int32_t>(doc->components_.size());
              o.componentCount = static_cast<int32_t>(v.size());
              for (const Json& cj : v) ReadComponent(cj, doc->components_.emplace_back());
            } else {
              o.componentsValue = &v;
            }
            break;
          case Member::Children:
            if (v.is_array()) children = &v;
            else o.childrenValue = &v;
            break;
          default: NoteUnknown(o.unknownKey, it.key()); break;
        }
      }
      // Pushed in reverse, so the first child is on top and is read next, before any remaining
      // sibling of this object.
      if (children)
        for (auto it = children->rbegin(); it != children->rend(); ++it) work.push_back({&*it, i});
    }
    return doc;
  }

 private:
  static void ReadComponent(const Json& cj, ComponentEntry& c) {
    if (!cj.is_object()) {
      c.isObject = false;
      return;
    }
    for (auto it = cj.begin(); it != cj.end(); ++it) {
      switch (ComponentMember(it.key())) {
        case Member::Type: c.type = &it.value(); break;
        case Member::Id: c.id = &it.value(); break;
        case Member::Enabled: c.enabled = &it.value(); break;
        case Member::Fields: c.fields = &it.value(); break;
        default: NoteUnknown(c.unknownKey, it.key()); break;
      }
    }
  }
};

// The document refers to the values in doc instead of copying them; the caller must keep doc
// alive.
std::unique_ptr<SceneDocument> SceneDocument::FromJson(const Json& doc) { return SceneJsonReader::Read(doc); }

// Drops the library's bracketed tag: "[json.exception.parse_error.101] parse error" becomes "parse
// error". A message without such a tag is returned whole.
std::string JsonErrorText(const std::exception& e) {
  std::string m = e.what();
  if (!m.empty() && m[0] == '[')
    if (size_t close = m.find("] "); close != std::string::npos) m.erase(0, close + 2);
  return m;
}

}  // namespace engine
