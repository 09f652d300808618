#pragma once
// Types that component hooks receive; each is defined by the layer that raises it.
namespace engine {
struct Collision;         // physics: contacts of one collider pair
class Collider;           // physics
struct PointerEventData;  // UI canvas: one pointer event
class FieldVisitor;       // serialization
}  // namespace engine
