#pragma once
// The portraits of every character that speaks: six body pictures and 48 faces per character, written into
// the character archive beside the character's files, with the place of the face on each body. The character
// files name them through PortraitSetFor, so the names and face places are defined once, here.
#include <vector>

#include "game/widget/PortraitSet.h"

namespace datatool {

// The ids (CHARA_ID) that have portraits: the party, the bosses and named enemies, and the non-player
// characters.
std::vector<int> PortraitCharacters();

// The portrait names (full paths below "data/") and face places of a character, as its .cfg lists them: bodies
// 0..5 "data/character/<folder>/stand_<name>_0<b>.bmp", faces 0..47
// "data/character/<folder>/face_<name>_<ff>.bmp" (two digits), and the face places of bodies 1..5. False (out
// untouched) for a character without portraits.
bool PortraitSetFor(int chara, palvo::PortraitSet* out);

}  // namespace datatool
