// Stat files (.pst, .est, .nst). The input is the kind (one byte: party, enemy, non-player character) and the
// level (4 bytes), then the file. A party file becomes the hero's stat file of a small game, which then plays
// with the values read: the new game's load and the join at that level, level-ups, equipment on and off, items
// used, a save written and loaded. Enemy and non-player files are applied at the level to a record and
// character data, as a spawn loads them.
#include <string>

#include "game/data/StatFile.h"
#include "tests/fuzz/FuzzGame.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input;
    fuzz::Split split(data, size);
    const uint8_t kind = split.U8() % 3;
    const int32_t level = static_cast<int32_t>(split.U32());
    if (kind == 0) {
        fuzz::GameFiles files = fuzz::SmallGame();
        files[fuzz::kHeroStatPath].assign(split.rest(), split.rest() + split.restSize());
        fuzz::MountGame(files);
        fuzz::JoinAndLevelUp(level);
        fuzz::PlayWithRecords();
        fuzz::SaveAndLoad();
        fuzz::Unmount();
        return 0;
    }
    palvo::StatusRecord record;
    palvo::CharacterData character;
    std::string error;
    if (kind == 1)
        palvo::ReadEstFile(split.rest(), split.restSize(), level, &record, &character, "fuzz.est", &error);
    else
        palvo::ReadNstFile(split.rest(), split.restSize(), &character, &error);
    return 0;
}
