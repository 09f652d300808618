/*
 * Numbers objects from 1 and clears their shared control block on destruction, which empties every
 * Ref.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> nextId{1};
}

Object::Object() : control_(std::make_shared<ObjectControl>()), id_(nextId++) {
  control_->object = this;
}

Object::~Object() { control_->object = nullptr; }

}  // namespace engine
