#pragma once
// The layout of the nine places' areas: names, background types, walls and floors, the zones between areas and
// places, camera limits and the field's environment file. The map scripts declare it (FieldLayoutScript, Lua
// lines appended to each place's script); tests put the same records straight into MapData.
#include <cstdint>
#include <string>

namespace datatool {

// The place's background-environment file, "data/field/<place>/field_env.dat".
std::string FieldEnvPath(int32_t place);
// Lua lines declaring the place's areas through the map script functions.
std::string FieldLayoutScript(int32_t place);
// The same records put into MapData (after its ClearMap), and the environment file named in the field state.
void FillFieldLayout(int32_t place);
// Where the place's script puts the player when it is entered from the world map: x of area 1, on its floor.
float FieldStartX(int32_t place);

}  // namespace datatool
