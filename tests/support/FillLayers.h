#pragma once
// A scene whose cost is all fill: `count` blended quads, each covering the whole view of
// a camera at the origin looking along +z, so the GPU's time follows the pixel count.
namespace engine::test {

void AddFillLayers(int count, float alpha = 0.05f);

}  // namespace engine::test
