#include "game/data/SaveRecord.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/assets/Vec3Field.h"
#include "game/data/RecordLimits.h"
#include "platform/ByteIO.h"

namespace palvo {
namespace {

using kovolib::ReadVec3;
using kovolib::WriteVec3;

constexpr size_t kTagLength = 10;  // "lmv01_1_00"
constexpr size_t kMemberCountOffset = kSaveTagSize + 8 + kSavedStatusCount * kStatusRecordSize;  // 2076
constexpr size_t kItemCountOffset = kSaveFixedSize - 4;  // 89741, before the 4 N of the members

// The tag compared as a zero-terminated text, as the files have always been checked.
bool TagMatches(const uint8_t* bytes) {
    return std::memcmp(bytes, kSaveVersionTag, kTagLength) == 0 && bytes[kTagLength] == 0;
}

SaveFileCheck Refuse(std::string* reason, const std::string& text) {
    if (reason) *reason = text;
    return SaveFileCheck::kDamaged;
}

// A point the game could have stood in: finite and inside any field. NaN fails both comparisons.
bool InField(const kovolib::Vec3& p) {
    for (const float c : {p.x, p.y, p.z})
        if (!(c >= -kMaxFieldCoordinate && c <= kMaxFieldCoordinate)) return false;
    return true;
}

std::string PointText(const kovolib::Vec3& p) {
    char text[96];
    std::snprintf(text, sizeof(text), "(%g, %g, %g)", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return text;
}

}  // namespace

std::vector<uint8_t> WriteSaveFile(const SaveRecord& record) {
    platform::ByteWriter w;
    w.bytes().reserve(SaveFileSize(record.members.size(), record.items.size()));
    w.Text(kSaveVersionTag);
    w.Zeros(kSaveTagSize - kTagLength);
    w.F64(record.playTime);
    uint8_t status[kStatusRecordSize];
    for (const StatusRecord& s : record.statuses) {
        WriteStatusRecord(s, status);
        w.Bytes(status, sizeof(status));
    }
    w.U32(static_cast<uint32_t>(record.members.size()));
    for (CHARA_ID id : record.members) w.S32(id);
    for (int32_t slot : record.partySlots) w.S32(slot);
    w.S32(record.points);
    w.S32(record.money);
    w.S32(record.coinJar);
    w.S32(record.mapNo);
    w.S32(record.area);
    WriteVec3(w, record.position);
    w.U8(record.entryByte);
    w.Bytes(record.treasureFlags.data(), record.treasureFlags.size());
    w.Bytes(record.gimmickFlags.data(), record.gimmickFlags.size());
    for (const MarkerRecord& m : record.markers) {
        w.U8(m.used);
        WriteVec3(w, m.position);
        w.S32(m.colour);
    }
    w.U32(record.bossMask);
    for (uint32_t word : record.eventWords) w.U32(word);
    w.U32(record.mapRelease);
    w.U32(static_cast<uint32_t>(record.items.size()));
    for (const SavedItem& item : record.items) {
        w.S32(item.id);
        w.S32(item.owned);
        w.S32(item.bag);
    }
    return std::move(w.bytes());
}

SaveFileCheck ReadSaveFile(const uint8_t* bytes, size_t size, const std::string& file, SaveRecord* out,
                           std::string* reason) {
    // A file too short to hold the tag (an empty one above all) is a save cut short, not one of another version.
    if (size < kSaveTagSize) return Refuse(reason, "size " + std::to_string(size));
    if (!TagMatches(bytes)) {
        if (reason) *reason = "version tag";
        return SaveFileCheck::kWrongTag;
    }
    // The two counts first: together they must give the file's exact size.
    if (size < kMemberCountOffset + 4) return Refuse(reason, "size " + std::to_string(size));
    const uint32_t n = platform::LoadU32(bytes + kMemberCountOffset);
    if (n > kMaxSavedMembers) return Refuse(reason, "member count " + std::to_string(n));
    if (size < kItemCountOffset + 4 * n + 4) return Refuse(reason, "size " + std::to_string(size));
    const uint32_t m = platform::LoadU32(bytes + kItemCountOffset + 4 * n);
    if (m > kMaxSavedItems) return Refuse(reason, "item count " + std::to_string(m));
    if (size != SaveFileSize(n, m))
        return Refuse(reason, "size " + std::to_string(size) + " for " + std::to_string(n) + " members and " +
                                  std::to_string(m) + " items");

    // The size is exact from here on, so every read below finds its bytes. The record is large: it is read
    // into one of its own and handed over only when everything checked.
    auto record = std::make_unique<SaveRecord>();
    platform::ByteReader r(bytes, size);
    r.Skip(kSaveTagSize);
    record->playTime = r.F64();
    if (!(record->playTime >= 0.0 && record->playTime <= kMaxPlayTime)) {
        char text[48];
        std::snprintf(text, sizeof(text), "play time %g", record->playTime);
        return Refuse(reason, text);
    }
    for (StatusRecord& s : record->statuses) s = ReadStatusRecord(r.Bytes(kStatusRecordSize));
    r.Skip(4);
    record->members.resize(n);
    for (CHARA_ID& id : record->members) {
        id = r.S32();
        if (!IsPartyId(id)) return Refuse(reason, "member " + std::to_string(id));
        for (const CHARA_ID* other = record->members.data(); other != &id; ++other)
            if (*other == id) return Refuse(reason, "member " + std::to_string(id) + " twice");
    }
    for (int32_t& slot : record->partySlots) {
        slot = r.S32();
        if (slot != 0 && !IsPartyId(slot)) return Refuse(reason, "party slot " + std::to_string(slot));
    }
    record->points = r.S32();
    record->money = r.S32();
    record->coinJar = r.S32();
    record->mapNo = r.S32();
    record->area = r.S32();
    if (!IsPlace(record->mapNo)) return Refuse(reason, "map " + std::to_string(record->mapNo));
    if (!IsArea(record->area)) return Refuse(reason, "area " + std::to_string(record->area));
    record->position = ReadVec3(r);
    if (!InField(record->position)) return Refuse(reason, "position " + PointText(record->position));
    record->entryByte = r.U8();
    std::memcpy(record->treasureFlags.data(), r.Bytes(kPlaceTableSize), kPlaceTableSize);
    std::memcpy(record->gimmickFlags.data(), r.Bytes(kPlaceTableSize), kPlaceTableSize);
    for (MarkerRecord& marker : record->markers) {
        marker.used = r.U8();
        marker.position = ReadVec3(r);
        marker.colour = r.S32();
        // The colour picks the marker's picture.
        if (marker.used && (marker.colour < 0 || marker.colour >= kMarkerColourCount))
            return Refuse(reason, "marker colour " + std::to_string(marker.colour));
        if (marker.used && !InField(marker.position)) return Refuse(reason, "marker " + PointText(marker.position));
    }
    record->bossMask = r.U32();
    for (uint32_t& word : record->eventWords) word = r.U32();
    record->mapRelease = r.U32();
    r.Skip(4);
    record->items.resize(m);
    for (SavedItem& item : record->items) {
        item.id = r.S32();
        item.owned = r.S32();
        item.bag = r.S32();
    }
    if (!r.ok() || r.remaining() != 0) return Refuse(reason, "layout");

    // The numbers the game goes on to add to, held to its ranges. An owned count is Inventory::Add's to cap.
    FieldLimiter limiter(file);
    for (int32_t id = 0; id < kSavedStatusCount; ++id) LimitPartyRecord(limiter, id, record->statuses[id]);
    record->points = limiter.Int("points", record->points, 0, kMaxWallet);
    record->money = limiter.Int("money", record->money, 0, kMaxWallet);
    record->coinJar = limiter.Int("coin jar", record->coinJar, 0, kMaxWallet);
    for (SavedItem& item : record->items)
        item.bag = limiter.Int("item " + std::to_string(item.id) + " bag count", item.bag, 0, kMaxBagCount);
    record->valid = out->valid;
    record->fileTime = out->fileTime;
    *out = std::move(*record);
    return SaveFileCheck::kOk;
}

}  // namespace palvo
