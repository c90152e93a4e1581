#pragma once
// NpcList: the non-player characters the current location's map script placed (SetNPCArrange), in the order
// they were placed. Emptied at every change of location, on a save load, on the world map and for a new game,
// before the map script fills it again. A single instance (Instance), main thread only.
//
// Every look-up takes the pair (kind, area) and acts on the first record that matches both; a pair without a
// record does nothing. The live characters are made and driven through the NpcUnits the field scene installs
// (SetUnits); a record keeps its character by handle, so one removed with its area or scene reads as gone and
// is never touched.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Object.h"
#include "game/data/CharaId.h"

namespace palvo {

struct NpcRecord {
    CHARA_ID kind = 0;  // 34 an invisible talk target, 9 a barrier, any other a visible character
    int32_t area = 0;
    float x = 0.0f, y = 0.0f;
    bool startsHidden = false;
    bool deleted = false;  // marked by the script; the record goes at the next area entry
    kovolib::ObjectHandle<kovolib::Object> unit;  // the live character while its area is shown
};

// What the list does to its live characters; the field scene's implementation makes them with its classes.
class NpcUnits {
public:
    virtual ~NpcUnits() = default;
    // Reserves the visible characters' pool for n, the talk targets' for dummies and the barriers' for barriers.
    virtual void ReservePools(int32_t n, int32_t dummies, int32_t barriers) = 0;
    // Makes the record's character (a talk target for kind 34, a barrier for kind 9, else a visible one) at
    // (x, y, 0), set up from the party's record of its CHARA_ID (its field graphics loaded the first time);
    // null when it cannot be made (a full pool, no graphics).
    // The list hides one that starts hidden.
    virtual kovolib::Object* Spawn(const NpcRecord& record) = 0;
    // At once out of sight and out of collisions (HideNow).
    virtual void HideNow(kovolib::Object& unit) = 0;
    // Fade out (untouchable at once) and fade in.
    virtual void Hide(kovolib::Object& unit) = 0;
    virtual void Show(kovolib::Object& unit) = 0;
    virtual void SetDirection(kovolib::Object& unit, bool facingLeft) = 0;
    virtual void SetMotion(kovolib::Object& unit, int32_t motion, bool loop) = 0;
};

class NpcList {
public:
    // Talk targets and barriers an area may show.
    static constexpr int32_t kDummyPoolSize = 3;
    static constexpr int32_t kBarrierPoolSize = 2;

    static NpcList& Instance();

    // The field scene's characters (null: none; the list then makes and moves nothing). The implementation
    // must outlive its installation.
    void SetUnits(NpcUnits* units) { units_ = units; }

    // Appends a record.
    void Add(CHARA_ID kind, int32_t area, float x, float y, bool startsHidden);
    // Marks the record deleted; its character stays until the next area entry.
    void MarkDeleted(CHARA_ID kind, int32_t area);
    // Removes every record marked deleted (an area entry, before SpawnArea).
    void Purge();
    // Makes the characters of the area, in list order; one that starts hidden is hidden at once.
    void SpawnArea(int32_t area);
    // The live character, or null.
    kovolib::Object* FindUnit(CHARA_ID kind, int32_t area) const;
    void SetDirection(CHARA_ID kind, int32_t area, bool facingLeft);
    void SetMotion(CHARA_ID kind, int32_t area, int32_t motion, bool loop);
    void Hide(CHARA_ID kind, int32_t area);
    void Show(CHARA_ID kind, int32_t area);
    void Clear() { records_.clear(); }
    // One visible character per record, 3 talk targets and 2 barriers.
    void ReservePools() const;

    size_t GetCount() const { return records_.size(); }
    const std::vector<NpcRecord>& GetRecords() const { return records_; }

private:
    NpcList() = default;
    NpcList(const NpcList&) = delete;
    NpcList& operator=(const NpcList&) = delete;

    NpcRecord* Find(CHARA_ID kind, int32_t area);
    const NpcRecord* Find(CHARA_ID kind, int32_t area) const;
    // The live character of the first match with the units to drive it, else null.
    kovolib::Object* LiveUnit(CHARA_ID kind, int32_t area) const;

    std::vector<NpcRecord> records_;
    NpcUnits* units_ = nullptr;
};

}  // namespace palvo
