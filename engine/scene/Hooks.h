#pragma once
// Types that component hooks receive; each is defined by the layer that raises it.
namespace engine {
struct Collision;         // physics: contacts of one collider pair
class Collider;           // physics
struct BaseEventData;     // UI canvas: an event without a pointer (select, submit, cancel)
struct PointerEventData;  // UI canvas: one pointer event
struct AxisEventData;     // UI canvas: a navigation move
class FieldVisitor;       // serialization
}  // namespace engine
