#pragma once
// PartyData: the one store of what the game knows about its 41 characters: a StatusRecord and CharacterData per
// CHARA_ID, each character's replacement palette, the member list (sorted by id), the four battle party slots,
// the field motions of the characters shown outside battle, and the 18 status icons with their quad.
//
// Lifecycle: Initialize when the title opens (the icons, every .cfg and palette, records reset), NewGame for a
// new game (after Inventory::NewGame, which loads the items JoinParty equips), Release at program end. A loaded
// save then overwrites records, members and slots. Main thread only.
//
// Ids and slots: GetStatusRecord, GetCharacterData and the slot accessors take a CHARA_ID 0..40 or a slot 0..3
// without checking it (the callers hold table ids). The operations reachable from scripts and save files
// (members, stat loads, equipment, joining, field graphics) check their ids and refuse others with a log line.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Model.h"
#include "engine/render/TextureManager.h"
#include "game/data/CharaId.h"
#include "game/data/CharacterData.h"
#include "game/data/MotionData.h"
#include "game/data/StatusId.h"
#include "game/data/StatusRecord.h"

namespace kovolib {
class Object;
}

namespace palvo::battle {
class BattleUnit;
}

namespace palvo {

constexpr int32_t kPartySlotCount = 4;
constexpr size_t kPaletteSize = 1024;  // 256 entries of blue, green, red and an unused byte

// A character's field motions: the 27-motion table (a file of fewer motions leaves the rest zero) and the
// frame array, which the entry owns.
struct UnitGraphics {
    MotionRecord motions[kFieldMotionCount] = {};
    std::unique_ptr<MotionFrame[]> frames;
};

class PartyData {
public:
    static PartyData& Instance();

    // ---- access ----
    StatusRecord& GetStatusRecord(CHARA_ID id) { return records_[id]; }
    void SetStatusRecord(CHARA_ID id, const StatusRecord& record) { records_[id] = record; }
    CharacterData& GetCharacterData(CHARA_ID id) { return data_[id]; }
    // The replacement palette read from the character's palette image; null when none was loaded. The battle
    // and field classes hand it to the motion-file loader.
    const uint8_t* GetPalette(CHARA_ID id) const { return palettes_[id].get(); }
    int32_t GetPartySlot(int32_t slot) const { return slots_[slot]; }
    void SetPartySlot(int32_t slot, CHARA_ID id) { slots_[slot] = id; }
    // The first slot 0..3 holding id (0 finds the first empty slot), or -1.
    int32_t FindPartySlot(CHARA_ID id) const;
    StatusRecord& GetSlotStatus(int32_t slot) { return records_[slots_[slot]]; }
    CharacterData& GetSlotData(int32_t slot) { return data_[slots_[slot]]; }

    // ---- members ----
    bool IsMember(CHARA_ID id) const;
    // Appends the id and keeps the list sorted by id. An id already a member, or outside the table, is ignored.
    void AddMember(CHARA_ID id);
    int32_t GetMemberCount() const { return static_cast<int32_t>(members_.size()); }
    // The member after id in list order; 0, a non-member or the last member give the first. 0 when the list is
    // empty.
    CHARA_ID NextMember(CHARA_ID id) const;
    // The member before id, wrapping from the first to the last; 0 or a non-member give the last. 0 when the
    // list is empty.
    CHARA_ID PrevMember(CHARA_ID id) const;
    // Empties the member list and the field graphics (their frame arrays are freed with them).
    void ClearLists();

    // ---- stats and equipment ----
    // Reads the id's stat file (named in its .cfg) at a level into its record and data, by the file's ending
    // (.pst, .est, .nst; any other ending or an empty path loads nothing). False when nothing was loaded: a
    // file missing from the archives is reported; a damaged file or a level without a row is logged and the
    // record kept.
    bool LoadStatFile(CHARA_ID id, int32_t level);
    bool LoadPstFile(CHARA_ID id, int32_t level, const uint8_t* bytes, size_t size);
    bool LoadEstFile(CHARA_ID id, int32_t level, const uint8_t* bytes, size_t size);
    bool LoadNstFile(CHARA_ID id, int32_t level, const uint8_t* bytes, size_t size);
    void ApplyPermanentStatuses(CHARA_ID id) { records_[id].ApplyPermanentStatuses(); }

    // Equipment moves items between the bag and the character through Inventory::TakeForEquip and
    // ReturnFromEquip. Each is false, logged and without effect, for an id outside the table, a slot outside
    // 0..3, or an item id that is not a weapon (accessory) of the item tables.
    // w != -1 becomes the weapon; then the weapon sets attacks per turn and attack type and adds its bonuses.
    bool EquipWeapon(CHARA_ID id, int32_t w);
    // Takes the weapon's bonuses off: attacks per turn and attack type 0, weapon -1. False with no weapon.
    bool UnequipWeapon(CHARA_ID id);
    // a = -1 does nothing (true). The accessory goes into the slot and adds its bonuses, guard bits and bonus
    // values.
    bool Equip(CHARA_ID id, int32_t a, int32_t slot);
    // An empty slot does nothing (true). Takes the accessory off; its guard bits are cleared even when another
    // accessory also grants them (the base guard mask is or'ed back), and REGENE, DRUNK and BLESS end unless
    // their bit is still set.
    bool Unequip(CHARA_ID id, int32_t slot);
    // Loads the stats at the level with full HP and lives, adds the initial weapon and accessories to the
    // inventory, equips them and adds the character to the members. False, logged, for an id outside the
    // table, a character already a member, a stat file that did not load or a record without a weapon.
    bool JoinParty(CHARA_ID id, int32_t level);
    // The member one level up: the next level's row replaces the row values, experience, lives, HP and POWER
    // come back from current, and the equipment's attack, int, power and defence bonuses are added again.
    // Returns the stored record (only experience, lives, HP and POWER taken from current when the next level
    // has no row; current itself for an id outside the table).
    const StatusRecord& RefreshLevel(CHARA_ID id, const StatusRecord& current);

    // ---- battle units (defined with the battle, game/battle/party/PartySpawn.cpp) ----
    // The unit of party slot 0..3: the slot's character, or the empty-slot placeholder (id 0) when the slot
    // holds none or its HP is 0; with reserve, a member's class pool of one is reserved first. The unit has its
    // Init done and the id's record and data set. Null, logged, for a slot outside 0..3, an id without a battle
    // class, or a pool that refuses.
    battle::BattleUnit* SpawnPartyUnit(int32_t slot, bool reserve);
    // The enemy of id 9..33 at a level: its class (an enemy with a class of its own reserves its pool of one
    // first), its stat file loaded at the level into the id's record, record and data set. Null, logged,
    // outside 9..33, for an id without a battle class, or when the pool refuses.
    battle::BattleUnit* SpawnEnemy(CHARA_ID id, int32_t level);
    // The placeholder standing for a fallen unit in party slot 0..3, with id 0's record and data; when the
    // fallen member has the revival bonus it is told to bring the member back later. Null, logged, when its
    // pool refuses.
    battle::BattleUnit* SpawnDummyPlayer(battle::BattleUnit* fallen, int32_t slot);

    // ---- lifecycle ----
    // Release; the 18 status icons and their quad; every id's .cfg and palette; members and field graphics
    // emptied; records and data reset; party slots 0.
    void Initialize();
    // Every id's stat file at level 1, then ORLEN, VESSA and MIREL join at level 1 in the slots 1, 2, 5, 0.
    void NewGame();
    // ClearLists, the icons and their quad released, the palettes freed. Program end and Initialize.
    void Release();

    // ---- field graphics ----
    // Loads the id's field motion file once (with its palette and texture variant); an id whose file gave no
    // frames gets no entry.
    void LoadFieldGraphics(CHARA_ID id);
    void LoadMemberGraphics();
    // The entry's motion table and frames. A miss reports "Error::Not Found UnitGraphics", sets both to null
    // and is false.
    bool FindUnitGraphics(CHARA_ID id, MotionRecord*& motions, MotionFrame*& frames);
    // Frees every entry's frames and empties the map (the frame images stay the texture manager's).
    void ReleaseFieldGraphics() { fieldGraphics_.clear(); }

    // ---- status icons ----
    // Icon s (0..17) as a 32 x 32 quad at a point of the 2D view (origin at the screen centre, y up).
    void DrawStatusIcon(STATUS_ID s, const kovolib::Vec2& position);
    // The icon above a battle unit, whose hit centre is a screen pixel (y down).
    void DrawStatusIconAt(STATUS_ID s, const kovolib::Object& unit);
    // Every status s whose flag is non-zero, from the position 32 to the right each.
    void DrawStatusIcons(const int32_t flags[kStatusCount], kovolib::Vec2 position);

    // Inspection (tests).
    const std::vector<CHARA_ID>& MemberIds() const { return members_; }
    bool HasFieldGraphics(CHARA_ID id) const { return fieldGraphics_.count(id) != 0; }
    const kovolib::SharedTexture* GetStatusIcon(STATUS_ID s) const {
        return IsStatusId(s) ? kovolib::TextureManager::Instance().GetShared(icons_[s]) : nullptr;
    }

private:
    PartyData() = default;
    void ResetRecords();
    bool CheckId(const char* method, CHARA_ID id) const;

    StatusRecord records_[kCharaCount];
    CharacterData data_[kCharaCount];
    std::unique_ptr<uint8_t[]> palettes_[kCharaCount];
    // Member ids (record indexes), ascending. Kept as indexes rather than read from the records' word 0, so a
    // record copied in from a save cannot change who is a member.
    std::vector<CHARA_ID> members_;
    std::map<CHARA_ID, UnitGraphics> fieldGraphics_;
    int32_t slots_[kPartySlotCount] = {};
    kovolib::SharedTextureRef icons_[kStatusCount] = {};
    std::unique_ptr<kovolib::Model2D> iconQuad_;
    StatusRecord refused_;  // what RefreshLevel hands back for an id outside the table
};

}  // namespace palvo
