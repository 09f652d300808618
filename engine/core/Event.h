#pragma once
// Multicast events: an ordered list of handlers.
//
// Adding appends (a handler added twice runs twice). Removing takes out the last
// equal handler - the same function on the same object - and ignores an absent one.
// A raise works on a snapshot of the list: handlers added during it first run at
// the next raise, and a handler removed during it does not run afterwards, so no
// call reaches a component that unsubscribed (or was destroyed) mid-raise.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

// Identity of a handler: the object it is bound to and the function it calls.
struct HandlerKey {
  const void* object = nullptr;
  const std::type_info* type = nullptr;
  std::array<unsigned char, 32> bytes{};

  bool operator==(const HandlerKey& o) const {
    return object == o.object && (type == o.type || (type && o.type && *type == *o.type)) &&
           bytes == o.bytes;
  }

  template <class F>
  static HandlerKey Of(const void* obj, F f) {
    static_assert(sizeof(F) <= 32, "handler identity too large");
    HandlerKey k;
    k.object = obj;
    k.type = &typeid(F);
    std::memcpy(k.bytes.data(), &f, sizeof(F));
    return k;
  }
  // A key for a lambda or other callable: the owner plus a caller-chosen tag.
  static HandlerKey Tagged(const void* owner, const void* tag) {
    HandlerKey k;
    k.object = owner;
    k.type = &typeid(void);
    std::memcpy(k.bytes.data(), &tag, sizeof(tag));
    return k;
  }
};

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  template <class T, class R>
  void Add(T* obj, R (T::*method)(Args...)) {
    Insert(HandlerKey::Of(obj, method), [obj, method](Args... a) { (obj->*method)(a...); });
  }
  template <class T, class R>
  void Remove(T* obj, R (T::*method)(Args...)) {
    Erase(HandlerKey::Of(obj, method));
  }
  void Add(void (*fn)(Args...)) {
    Insert(HandlerKey::Of(nullptr, fn), fn);
  }
  void Remove(void (*fn)(Args...)) { Erase(HandlerKey::Of(nullptr, fn)); }
  // A callable identified by `key` (see HandlerKey::Tagged).
  void Add(const HandlerKey& key, Fn fn) { Insert(key, std::move(fn)); }
  void Remove(const HandlerKey& key) { Erase(key); }

  // Every handler, each in its own guard: an exception is logged and the rest still run.
  void Raise(Args... args) const {
    auto snapshot = list_;
    if (!snapshot) return;
    for (const auto& e : *snapshot) {
      if (!*e.live) continue;
      GuardedCall([&] { e.fn(args...); });
    }
  }
  // Every handler without a guard: an exception stops the raise and reaches the caller.
  void RaiseUnguarded(Args... args) const {
    auto snapshot = list_;
    if (!snapshot) return;
    for (const auto& e : *snapshot) {
      if (!*e.live) continue;
      e.fn(args...);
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
    HandlerKey key;
    Fn fn;
    std::shared_ptr<bool> live;
  };
  using List = std::vector<Entry>;

  void Insert(const HandlerKey& key, Fn fn) {
    auto next = list_ ? std::make_shared<List>(*list_) : std::make_shared<List>();
    next->push_back(Entry{key, std::move(fn), std::make_shared<bool>(true)});
    list_ = std::move(next);
  }
  void Erase(const HandlerKey& key) {
    if (!list_) return;
    for (int i = static_cast<int>(list_->size()) - 1; i >= 0; --i) {
      if ((*list_)[i].key == key) {
        auto next = std::make_shared<List>(*list_);
        *(*next)[i].live = false;
        next->erase(next->begin() + i);
        list_ = next->empty() ? nullptr : std::move(next);
        return;
      }
    }
  }

  // Copy on write: a raise holds the list it started with.
  std::shared_ptr<const List> list_;
};

}  // namespace engine
