#pragma once
// A dictionary that the field visitor can store: written as two parallel arrays "keys"
// and "values" (entries in the dictionary's order), rebuilt from them when read.
//
// Entries keep the order in which their keys were first added. OnBeforeSerialize
// mirrors the entries into the two lists; OnAfterDeserialize rebuilds the entries from
// the lists: lists of different lengths raise "there are {0} keys and {1} values after
// deserialization. ..." and leave the dictionary empty; a key given twice raises the
// duplicate-key error, keeping the pairs added before it. Visit runs both hooks, so a
// dictionary can be a field of a component or a record. Not locked: users that share
// one between threads guard it themselves.
#include <cstddef>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/serial/FieldVisitor.h"

namespace Varnholt::Utils {

template <class K, class V>
class SerializableDictionary {
 public:
  using Entry = std::pair<K, V>;
  using iterator = typename std::vector<Entry>::iterator;
  using const_iterator = typename std::vector<Entry>::const_iterator;

  int Count() const { return static_cast<int>(entries_.size()); }
  bool ContainsKey(const K& key) const { return index_.count(key) > 0; }

  // Adds a new key; a key already present raises the duplicate-key error.
  void Add(const K& key, V value) {
    if (ContainsKey(key))
      throw engine::Error("an item with the same key has already been added. Key: " + KeyText(key));
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, std::move(value));
  }
  // Adds or replaces.
  void Set(const K& key, V value) {
    if (V* v = Find(key))
      *v = std::move(value);
    else
      Add(key, std::move(value));
  }
  // The value of `key`, added as a default value when absent.
  V& operator[](const K& key) {
    if (V* v = Find(key)) return *v;
    Add(key, V{});
    return entries_.back().second;
  }
  // The value of `key`; an absent key raises an error.
  const V& Get(const K& key) const {
    if (const V* v = Find(key)) return *v;
    throw engine::Error("the given key was not present in the dictionary. Key: " + KeyText(key));
  }
  bool TryGetValue(const K& key, V& out) const {
    const V* v = Find(key);
    if (v) out = *v;
    return v != nullptr;
  }
  V* Find(const K& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  const V* Find(const K& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  // Removes `key`; false when it was absent. The other entries keep their order.
  bool Remove(const K& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    std::size_t at = it->second;
    index_.erase(it);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    for (auto& [k, i] : index_)
      if (i > at) --i;
    return true;
  }
  void Clear() {
    entries_.clear();
    index_.clear();
  }

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  // The serialized lists: a snapshot taken by OnBeforeSerialize, not kept in step.
  const std::vector<K>& Keys() const { return keys_; }
  const std::vector<V>& Values() const { return values_; }
  // Loading support: the lists as read, before OnAfterDeserialize.
  void SetLists(std::vector<K> keys, std::vector<V> values) {
    keys_ = std::move(keys);
    values_ = std::move(values);
  }

  void OnBeforeSerialize() {
    keys_.clear();
    values_.clear();
    for (auto& [k, v] : entries_) {
      keys_.push_back(k);
      values_.push_back(v);
    }
  }
  void OnAfterDeserialize() {
    Clear();
    if (keys_.size() != values_.size())
      throw engine::Error("there are " + std::to_string(keys_.size()) + " keys and " +
                          std::to_string(values_.size()) +
                          " values after deserialization. Make sure that both key and value types are serializable.");
    for (std::size_t i = 0; i < keys_.size(); ++i) Add(keys_[i], values_[i]);
  }

  void Visit(engine::FieldVisitor& v) {
    if (v.Writing()) {
      OnBeforeSerialize();
    } else {
      // Only what the text holds: absent lists count as empty.
      keys_.clear();
      values_.clear();
    }
    v.Field("keys", keys_);
    v.Field("values", values_);
    if (v.Reading()) {
      // The lists may hold references that the file resolves later: rebuild after that.
      auto rebuild = [this, where = v.Where()] {
        try {
          OnAfterDeserialize();
        } catch (const engine::Error& e) {
          throw engine::Error(where + ": " + e.what());
        }
      };
      if (v.Refs()) {
        v.Refs()->AfterResolve(rebuild);
      } else {
        rebuild();
      }
    }
  }

 private:
  static std::string KeyText(const K& key) {
    if constexpr (std::is_convertible_v<const K&, std::string>)
      return std::string(key);
    else if constexpr (std::is_arithmetic_v<K>)
      return std::to_string(key);
    else
      return "(key)";
  }

  std::vector<Entry> entries_;
  std::unordered_map<K, std::size_t> index_;
  std::vector<K> keys_;
  std::vector<V> values_;
};

}  // namespace Varnholt::Utils
