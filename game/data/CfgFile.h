#pragma once
// The character file (.cfg): CR LF lines of cp932 text. Lines 1..7 are fixed (script name, stat file, field
// motion file, battle motion file, name-plate image, texture variant number, palette image); then, optionally,
// portrait 0, a line read by nothing, portraits 1..5 each as a name line and an "x,y" face-position line, and
// the four face groups, each introduced by its header line ("NORMAL_FACE:", "BATTLE_FACE:", "SP00_FACE:",
// "SP01_FACE:") and holding at most 12 names.
#include <string>
#include <string_view>

#include "game/data/CharaFileTable.h"

namespace palvo {

// Parses the text into entry, field by field as far as the text goes; fields the text does not reach keep
// their values. Texts are cut to their fields (63 bytes for the script name, 255 for names and paths). False
// when the text ends before the seven fixed lines; a file that ends anywhere later is complete.
bool ParseCfgText(std::string_view text, CharaFileEntry* entry);

// The text of an entry. Portraits 1..5 are written up to the first empty name, each face group up to its last
// name; the portrait block is left out when portrait 0 and every face are empty.
std::string WriteCfgText(const CharaFileEntry& entry);

}  // namespace palvo
