#pragma once
// Ordered handler lists for the input layer (action phases, the device event
// stream, the after-update notification).
//
// Adding appends; a handler added twice runs twice. Removing takes out the last
// equal handler (same function on the same object, or the same key) and ignores
// an absent one. A raise runs over a snapshot: a handler removed during a raise
// does not run afterwards. Each handler runs in its own guard.
#include <array>
#include <cstring>
#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

// Identity of a handler: the object it is bound to and what it calls.
struct InputHandlerKey {
  const void* object = nullptr;
  const std::type_info* type = nullptr;
  std::array<unsigned char, 32> bytes{};

  bool operator==(const InputHandlerKey& o) const {
    return object == o.object && (type == o.type || (type && o.type && *type == *o.type)) &&
           bytes == o.bytes;
  }
  template <class F>
  static InputHandlerKey Of(const void* obj, F f) {
    static_assert(sizeof(F) <= 32, "handler identity too large");
    InputHandlerKey k;
    k.object = obj;
    k.type = &typeid(F);
    std::memcpy(k.bytes.data(), &f, sizeof(F));
    return k;
  }
  // A key for a lambda: its owner plus a caller-chosen tag.
  static InputHandlerKey Tagged(const void* owner, const void* tag) {
    InputHandlerKey k;
    k.object = owner;
    k.type = &typeid(void);
    std::memcpy(k.bytes.data(), &tag, sizeof(tag));
    return k;
  }
};

void LogInputHandlerException(const std::exception* e);

template <class... Args>
class InputCallback {
 public:
  using Fn = std::function<void(Args...)>;

  template <class T, class R>
  void Add(T* obj, R (T::*method)(Args...)) {
    Insert(InputHandlerKey::Of(obj, method), [obj, method](Args... a) { (obj->*method)(a...); });
  }
  template <class T, class R>
  void Remove(T* obj, R (T::*method)(Args...)) {
    Erase(InputHandlerKey::Of(obj, method));
  }
  void Add(void (*fn)(Args...)) { Insert(InputHandlerKey::Of(nullptr, fn), fn); }
  void Remove(void (*fn)(Args...)) { Erase(InputHandlerKey::Of(nullptr, fn)); }
  void Add(const InputHandlerKey& key, Fn fn) { Insert(key, std::move(fn)); }
  void Remove(const InputHandlerKey& key) { Erase(key); }
  // Removes every handler bound to `owner` (a component that goes away).
  void RemoveAllOf(const void* owner) {
    if (!list_) return;
    auto next = std::make_shared<List>();
    for (const auto& e : *list_) {
      if (e.key.object == owner)
        *e.live = false;
      else
        next->push_back(e);
    }
    list_ = std::move(next);
  }

  void Raise(Args... args) const {
    auto snapshot = list_;
    if (!snapshot) return;
    for (const auto& e : *snapshot) {
      if (!*e.live) continue;
      try {
        e.fn(args...);
      } catch (const std::exception& ex) {
        LogInputHandlerException(&ex);
      } catch (...) {
        LogInputHandlerException(nullptr);
      }
    }
  }

  int Count() const { return list_ ? static_cast<int>(list_->size()) : 0; }
  bool Empty() const { return Count() == 0; }
  void Clear() {
    if (list_)
      for (auto& e : *list_) *e.live = false;
    list_.reset();
  }

 private:
  struct Entry {
    InputHandlerKey key;
    Fn fn;
    std::shared_ptr<bool> live;
  };
  using List = std::vector<Entry>;

  void Insert(const InputHandlerKey& key, Fn fn) {
    auto next = list_ ? std::make_shared<List>(*list_) : std::make_shared<List>();
    next->push_back(Entry{key, std::move(fn), std::make_shared<bool>(true)});
    list_ = std::move(next);
  }
  void Erase(const InputHandlerKey& key) {
    if (!list_) return;
    for (int i = static_cast<int>(list_->size()) - 1; i >= 0; --i) {
      if ((*list_)[i].key == key) {
        auto next = std::make_shared<List>(*list_);
        *(*next)[i].live = false;
        next->erase(next->begin() + i);
        list_ = std::move(next);
        return;
      }
    }
  }

  std::shared_ptr<const List> list_;
};

}  // namespace engine
