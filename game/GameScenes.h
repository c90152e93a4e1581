#pragma once
// The seven scenes of the game in the scene registry.
namespace palvo {

// Registers, in this order: 1 title, 3 world map, 4 field, 5 battle, 7 skating title, 8 skating stage, 6 ending.
void RegisterGameScenes();

}  // namespace palvo
