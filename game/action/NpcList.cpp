/*
 * Keeps placed characters as plain records in call order; placing the same kind twice gives two
 * separate records.
 */
#include "game/action/NpcList.h"

namespace palvo {

NpcList& NpcList::Instance() {
    static NpcList list;
    return list;
}

void NpcList::Add(CHARA_ID kind, int32_t area, float x, float y, bool startsHidden) {
    NpcRecord record;
    record.kind = kind;
    record.area = area;
    record.x = x;
    record.y = y;
    record.startsHidden = startsHidden;
    records_.push_back(record);
}

}  // namespace palvo
