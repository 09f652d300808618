#pragma once
// Bullet's own allocations (its arrays, pair caches, the collision algorithms of
// pairs that meet, shapes and bodies) through free lists by size: a freed block
// waits for the next allocation of its size. A world in a steady state, where
// pairs of bodies keep meeting and parting, then takes nothing from the heap;
// fresh blocks come from operator new.
//
// Installed once for the process, before the first world is made; a block Bullet
// took before then goes back to the heap it came from. Under AddressSanitizer
// Bullet keeps its plain allocator, so that its use of freed memory is caught.

namespace engine::physics {

void UseBulletMemoryPool();
// Whether Bullet's allocations go through the pool (installed, and not under AddressSanitizer).
bool BulletMemoryPooled();

}  // namespace engine::physics
