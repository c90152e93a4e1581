/*
 * Keeps the placed characters as records in one vector and turns those of an area into live
 * objects through the installed units. SpawnArea stores a handle in each record it spawns, and the
 * later calls go from kind and area to the record, then through that handle to the object. Records
 * flagged by MarkDeleted stay findable until Purge drops them, so Purge has to run before
 * SpawnArea or they would be spawned again.
 */
#include "game/data/NpcList.h"

#include <algorithm>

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

NpcRecord* NpcList::Find(CHARA_ID kind, int32_t area) {
    const auto it = std::find_if(records_.begin(), records_.end(),
                                 [kind, area](const NpcRecord& r) { return r.kind == kind && r.area == area; });
    // The pointer aims into the vector, so it holds only until the next Add, Purge or Clear.
    return it == records_.end() ? nullptr : &*it;
}

const NpcRecord* NpcList::Find(CHARA_ID kind, int32_t area) const {
    return const_cast<NpcList*>(this)->Find(kind, area);
}

kovolib::Object* NpcList::LiveUnit(CHARA_ID kind, int32_t area) const {
    const NpcRecord* record = Find(kind, area);
    // Testing units_ here lets the callers below use it without a check of their own.
    return record && units_ ? record->unit.Get() : nullptr;
}

void NpcList::MarkDeleted(CHARA_ID kind, int32_t area) {
    if (NpcRecord* record = Find(kind, area)) record->deleted = true;
}

void NpcList::Purge() {
    // remove_if keeps the survivors in their order, so the first match of a pair and the spawn
    // order stay stable.
    records_.erase(std::remove_if(records_.begin(), records_.end(), [](const NpcRecord& r) { return r.deleted; }),
                   records_.end());
}

void NpcList::SpawnArea(int32_t area) {
    if (!units_) return;
    for (NpcRecord& record : records_) {
        if (record.area != area) continue;
        kovolib::Object* unit = units_->Spawn(record);
        // Stored even when null, so a failed spawn leaves no handle to an earlier character.
        record.unit = unit;
        if (unit && record.startsHidden) units_->HideNow(*unit);
    }
}

kovolib::Object* NpcList::FindUnit(CHARA_ID kind, int32_t area) const {
    const NpcRecord* record = Find(kind, area);
    return record ? record->unit.Get() : nullptr;
}

void NpcList::SetDirection(CHARA_ID kind, int32_t area, bool facingLeft) {
    if (kovolib::Object* unit = LiveUnit(kind, area)) units_->SetDirection(*unit, facingLeft);
}

void NpcList::SetMotion(CHARA_ID kind, int32_t area, int32_t motion, bool loop) {
    if (kovolib::Object* unit = LiveUnit(kind, area)) units_->SetMotion(*unit, motion, loop);
}

void NpcList::Hide(CHARA_ID kind, int32_t area) {
    if (kovolib::Object* unit = LiveUnit(kind, area)) units_->Hide(*unit);
}

void NpcList::Show(CHARA_ID kind, int32_t area) {
    if (kovolib::Object* unit = LiveUnit(kind, area)) units_->Show(*unit);
}

void NpcList::ReservePools() const {
    // Counts the records of all areas and kinds, an upper bound for any single area: 12 records
    // spread over three areas reserve 12.
    if (units_) units_->ReservePools(static_cast<int32_t>(records_.size()), kDummyPoolSize, kBarrierPoolSize);
}

}  // namespace palvo
