/*
 * Fills, hands out and frees the motion table and frames of one character class; units keep
 * pointing at them, so they must outlive those units.
 */
#include "game/battle/chara/CharaMotionSet.h"

#include "game/data/CharaDataParser.h"
#include "game/data/CharaFileTable.h"
#include "game/data/PartyData.h"
#include "game/object/Unit.h"

namespace palvo::battle {

void CharaMotionSet::Load(CHARA_ID id) {
    Release();
    const CharaFileEntry& entry = CharaFileTable::Instance().Get(id);
    CharaDataParser parser;
    parser.LoadMotionFile(entry.battleMotionFile.c_str(), records_, kBattleMotionCount, &frames_,
                          PartyData::Instance().GetPalette(id), entry.variant);
}

void CharaMotionSet::Release() {
    // The freeing call is given the records, so the table is emptied only after it.
    FreeMotionFrames(frames_, records_, kBattleMotionCount);
    frames_ = nullptr;
    for (MotionRecord& r : records_) r = MotionRecord();
}

void CharaMotionSet::Apply(Unit& unit) const { unit.SetMotionTable(records_, kBattleMotionCount, frames_); }

}  // namespace palvo::battle
