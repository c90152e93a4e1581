// Stat files (.pst, .est, .nst). The input is the kind (one byte: party, enemy, non-player character) and the
// level (4 bytes), then the file; the file is applied at that level to a record and character data, as the
// party data loads a character, and for party files also at level 1 then at the level (a level-up).
#include <string>

#include "game/data/StatFile.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input;
    fuzz::Split split(data, size);
    const uint8_t kind = split.U8() % 3;
    const int32_t level = static_cast<int32_t>(split.U32());
    palvo::StatusRecord record;
    palvo::CharacterData character;
    std::string error;
    if (kind == 0) {
        if (palvo::ReadPstFile(split.rest(), split.restSize(), 1, &record, &character, &error))
            palvo::ReadPstFile(split.rest(), split.restSize(), level, &record, &character, &error);
    } else if (kind == 1) {
        palvo::ReadEstFile(split.rest(), split.restSize(), level, &record, &character, &error);
    } else {
        palvo::ReadNstFile(split.rest(), split.restSize(), &character, &error);
    }
    return 0;
}
