#pragma once
// The scenes of the self-walking puppet and of the stepping-walker bench, and the thrown
// cube's template, as file text.
#include <string>

namespace Varnholt::Strideon::Authoring {

// The template "Cube": a 0.25 m box of 2 kg with a rigid body swept for fast flight, a
// renderer, on the cubes layer (not ground).
std::string AuthorCubeTemplate();

// The scene "Menu": the described puppet walking by itself on a wide floor, lit by a sun
// that the walker tints, the menu camera gliding after it.
std::string AuthorMenuScene(const std::string& descriptionPath);

// The scene "BalanceTest": the stepping-walker bench on the described puppet, on a floor
// that ends in a drop onto a lower one, the hints naming its keys, the cube template.
std::string AuthorBalanceScene(const std::string& descriptionPath);

}  // namespace Varnholt::Strideon::Authoring
