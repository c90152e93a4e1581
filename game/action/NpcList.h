#pragma once
// NpcList: the non-player characters the current location's map script placed (SetNPCArrange), in the order
// they were placed. Emptied at every change of location, on a save load, on the world map and for a new game,
// before the map script fills it again. A single instance (Instance), main thread only.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/data/CharaId.h"

namespace palvo {

struct NpcRecord {
    CHARA_ID kind = 0;  // 34 an invisible talk target, 9 a barrier, any other a visible character
    int32_t area = 0;
    float x = 0.0f, y = 0.0f;
    bool startsHidden = false;
    bool deleted = false;  // marked by the script; the record goes at the next area entry
};

class NpcList {
public:
    static NpcList& Instance();

    // Appends a record.
    void Add(CHARA_ID kind, int32_t area, float x, float y, bool startsHidden);
    void Clear() { records_.clear(); }

    size_t GetCount() const { return records_.size(); }
    const std::vector<NpcRecord>& GetRecords() const { return records_; }

private:
    NpcList() = default;
    NpcList(const NpcList&) = delete;
    NpcList& operator=(const NpcList&) = delete;

    std::vector<NpcRecord> records_;
};

}  // namespace palvo
