#pragma once
// SaveRecord: one saved game, and its file "savedata/save%03d.dat": little-endian, no checksum, N members and M
// items, 89745 + 4 N + 12 M bytes:
//
//   0              16    version tag "lmv01_1_00" and six zero bytes
//   16             8     play time, f64 seconds
//   24             2052  status records of ids 0..8, 228 bytes each
//   2076           4     N;  then N member ids (u32) in member-list order
//   2080 + 4N      16    party slots 0..3
//   2096 + 4N      20    points, money, coin jar, map number, area (0: saved on the world map)
//   2116 + 4N      12    position, three f32
//   2128 + 4N      1     field entry byte (the field's facing-left byte)
//   2129 + 4N      4608  treasure-opened flags, [place][area][slot]
//   6737 + 4N      4608  gimmick-broken flags, same order
//   11345 + 4N     78336 markers, same order, 17 packed bytes each: used, position (3 f32), colour (i32)
//   89681 + 4N     60    boss mask, event words 0..12, map-release mask
//   89741 + 4N     4     M;  then M x {id, owned count, bag count} (i32 each) in owned-list order
//
// A record owns its member and item lists; copying a record copies them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "game/data/CharaId.h"
#include "game/data/GameFlags.h"
#include "game/data/MapData.h"
#include "game/data/PartyData.h"
#include "game/data/StatusRecord.h"

namespace palvo {

constexpr const char* kSaveVersionTag = "lmv01_1_00";
constexpr size_t kSaveTagSize = 16;
constexpr size_t kSaveFixedSize = 89745;  // the size with no member and no item
constexpr size_t kSaveMarkerSize = 17;
constexpr int32_t kSavedStatusCount = 9;  // the records of ids 0..8
constexpr uint32_t kMaxSavedMembers = 8;
// More kinds of items than any item table set holds: a count above this marks a damaged file, and bounds
// what a scan reads of a file that is not a save.
constexpr uint32_t kMaxSavedItems = 4096;

constexpr size_t SaveFileSize(size_t members, size_t items) { return kSaveFixedSize + 4 * members + 12 * items; }

struct SavedItem {
    int32_t id = 0;
    int32_t owned = 0;
    int32_t bag = 0;
};

struct SaveRecord {
    uint8_t valid = 0;
    int64_t fileTime = 0;  // the file's modification time, seconds since 1970
    double playTime = 0.0;
    StatusRecord statuses[kSavedStatusCount];
    std::vector<CHARA_ID> members;
    int32_t partySlots[kPartySlotCount] = {};
    int32_t points = 0;
    int32_t money = 0;
    int32_t coinJar = 0;
    int32_t mapNo = 0;
    int32_t area = 0;
    kovolib::Vec3 position;
    uint8_t entryByte = 0;
    PlaceFlags treasureFlags{};
    PlaceFlags gimmickFlags{};
    PlaceMarkers markers{};
    uint32_t bossMask = 0;
    uint32_t eventWords[GameFlags::kEventWordCount] = {};
    uint32_t mapRelease = 0;
    std::vector<SavedItem> items;
};

// The file bytes of a record (valid and file time are not part of the file).
std::vector<uint8_t> WriteSaveFile(const SaveRecord& record);

enum class SaveFileCheck {
    kOk,
    kWrongTag,  // not a save of this version
    kDamaged,   // the tag is right but the rest is not a save this game wrote
};
// Reads a file into out (all but valid and file time). A file is accepted only when its tag is the version tag, its
// size is exactly that of the N and M it states, N is at most 8 and M at most kMaxSavedItems, the members are distinct
// party ids 1..8, the party slots hold 0..8, the map number is a place 0..8, the area 0..63, every used marker's colour
// 0..3, the play time 0..kMaxPlayTime seconds and the position and every used marker's position finite and within
// kMaxFieldCoordinate (RecordLimits.h). Otherwise out is untouched and reason (when given) says what was wrong; a file
// shorter than the tag is damaged, not of another version. Item ids are checked against the item tables when the record
// is loaded into the game. In an accepted file the status records, points, money, coin jar and bag counts are held to
// the game's ranges (RecordLimits.h), each clamp logged with file (the name the log gives the file) and the field.
SaveFileCheck ReadSaveFile(const uint8_t* bytes, size_t size, const std::string& file, SaveRecord* out,
                           std::string* reason);

}  // namespace palvo
