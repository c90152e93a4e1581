/*
 * Turns the use-item table into item objects and back. The reader looks at each record's kind
 * first, since the kind fixes both the record's size and the class to build; it then makes the
 * item from the kind's value and fills in the common fields around it. The writer puts out the
 * same fields in one straight pass, so the two must change together.
 */
#include "game/data/UseItemFile.h"

#include "engine/base/SystemLog.h"
#include "game/data/ItemDatabase.h"
#include "game/data/ItemRecord.h"
#include "game/data/RecordLimits.h"

namespace palvo {
namespace {

// Offsets from the record's start: id 4 + name 32 = 36 for the kind; the kind, whole-party flag
// and use scene, 4 bytes each, bring the value to 48.
constexpr size_t kUseKindAt = 36;
constexpr size_t kUseValueAt = 48;

// The id is read for the log lines of the clamps.
std::unique_ptr<UseItemBase> MakeUseItem(int32_t kind, int32_t id, platform::ByteReader& r, FieldLimiter& limiter) {
    const std::string at = "item " + std::to_string(id) + " ";
    switch (kind) {
    case kUseRecovery: {
        auto item = std::make_unique<RecoveryItem>();
        item->SetRate(limiter.Float(at + "rate", r.F32(), 0.0f, kMaxRecoveryRate));
        return item;
    }
    case kUseExtend: {
        auto item = std::make_unique<ExtendItem>();
        item->SetLives(limiter.Int(at + "lives", r.S32(), 0, kMaxLives));
        return item;
    }
    case kUseMedical: {
        auto item = std::make_unique<MedicalItem>();
        item->SetCureMask(r.U32());
        return item;
    }
    // Kind 3, as the caller has already refused kinds outside 0..3. This case reads 8 bytes, so
    // the reader stops at 56 instead of 52.
    default: {
        auto item = std::make_unique<GiveItem>();
        item->SetStatusMask(r.U32());
        item->SetTurns(limiter.Int(at + "turns", r.S32(), kStatusPermanent, kMaxStatusTurns));
        return item;
    }
    }
}

}  // namespace

bool ReadUseItems(const uint8_t* bytes, size_t size, std::vector<std::unique_ptr<ItemBase>>* out,
                  std::string* error) {
    FieldLimiter limiter(kUseItemPath);
    size_t at = 0;
    for (int record = 0; at < size; ++record) {
        // Enough bytes must remain to read the kind (40); the full size is checked again once the
        // kind is known.
        if (size - at < kUseKindAt + 4)
            return kovolib::FailWithReason(error, "the last %zu bytes are not a whole record", size - at);
        const int32_t kind = platform::LoadS32(bytes + at + kUseKindAt);
        if (kind < kUseRecovery || kind > kUseGive)
            return kovolib::FailWithReason(error, "record %d has the unknown use kind %d", record, kind);
        const size_t recordSize = kind == kUseGive ? kGiveRecordSize : kUseRecordSize;
        if (size - at < recordSize)
            return kovolib::FailWithReason(error, "the last %zu bytes are not a whole record", size - at);
        platform::ByteReader r(bytes + at, recordSize);
        r.Seek(kUseValueAt);
        std::unique_ptr<UseItemBase> item = MakeUseItem(kind, platform::LoadS32(bytes + at), r, limiter);
        // The value's length differs by kind, so the place after it is kept: 52, or 56 for a give
        // item. Price and description are read from there after the head.
        const size_t tailAt = r.pos();
        r.Seek(0);
        ReadItemHead(r, item.get());
        // Passes over the use kind, which was already read.
        r.Skip(4);
        item->SetWholeParty(r.S32());
        item->SetUseScene(r.S32());
        r.Seek(tailAt);
        item->SetPrice(limiter.Int(ItemField(*item, "price"), r.S32(), 0, kMaxPrice));
        ReadItemDescription(r, item.get());
        out->push_back(std::move(item));
        at += recordSize;
    }
    return true;
}

std::vector<uint8_t> WriteUseItems(const std::vector<std::unique_ptr<UseItemBase>>& items) {
    platform::ByteWriter w;
    for (const auto& item : items) {
        WriteItemHead(w, *item);
        w.S32(item->GetUseKind());
        w.S32(item->GetWholeParty());
        w.S32(item->GetUseScene());
        switch (item->GetUseKind()) {
        case kUseRecovery: w.F32(static_cast<const RecoveryItem&>(*item).GetRate()); break;
        case kUseExtend: w.S32(static_cast<const ExtendItem&>(*item).GetLives()); break;
        case kUseMedical: w.U32(static_cast<const MedicalItem&>(*item).GetCureMask()); break;
        default:
            w.U32(static_cast<const GiveItem&>(*item).GetStatusMask());
            w.S32(static_cast<const GiveItem&>(*item).GetTurns());
            break;
        }
        w.S32(item->GetPrice());
        WriteItemDescription(w, *item);
    }
    return std::move(w.bytes());
}

}  // namespace palvo
