/*
 * Hands out character entries by id from one shared table, with a freshly emptied spare entry for
 * ids outside it.
 */
#include "game/data/CharaFileTable.h"

namespace palvo {

CharaFileTable& CharaFileTable::Instance() {
    static CharaFileTable table;
    return table;
}

CharaFileEntry& CharaFileTable::Get(CHARA_ID id) {
    if (IsCharaId(id)) return entries_[id];
    outside_ = CharaFileEntry();
    return outside_;
}

void CharaFileTable::Reset() {
    for (CharaFileEntry& e : entries_) e = CharaFileEntry();
}

}  // namespace palvo
