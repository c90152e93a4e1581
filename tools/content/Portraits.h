#pragma once
// The portraits of every character that speaks (HasPortraits: the party, the bosses and the field
// characters): six body pictures and 48 faces each, in the character archive beside the character's .cfg.
// Their names and face positions are defined here once: the .cfg builder fills the .cfg's portrait tables
// through SetPortraitTables, and the pictures are written under the names it gives.
#include "game/data/CharaFileTable.h"
#include "tools/content/CharacterTable.h"

namespace datatool {

// Fills the entry's portrait tables as the character's .cfg lists them: bodies 0..5
// "<folder>stand_<base>_0<b>.bmp", faces 0..47 "<folder>face_<base>_<ff>.bmp" (two digits), with folder and
// base as CharaFolder and CharaBase give them ("data/character/pimba/", "lappi"), and where the face sits on
// bodies 1..5. False (entry untouched) for a character without portraits.
bool SetPortraitTables(const CharaPlan& plan, palvo::CharaFileEntry* entry);

}  // namespace datatool
