/*
 * Builds a tiny game in memory, mounts it as one archive and pushes the values read from it
 * through the party, inventory, money and save code. Those records and tables are process-wide
 * singletons, so a run begins with MountGame and ends with Unmount. In between, a target lets
 * ORLEN join or loads a save, then plays with the records, then saves and loads. A broken promise,
 * such as a written save that does not read back, ends the process with a trap. The same hero,
 * sword and charm also serve as the base for seeds that push one number to an edge.
 */
#include "tests/fuzz/FuzzGame.h"

#include <limits>
#include <memory>
#include <string>

#include "engine/assets/ArchiveFile.h"
#include "engine/assets/ArchiveManager.h"
#include "game/data/CfgFile.h"
#include "game/data/CharaDataParser.h"
#include "game/data/CharaFileTable.h"
#include "game/data/EquipmentItemFile.h"
#include "game/data/Inventory.h"
#include "game/data/ItemDatabase.h"
#include "game/data/KeyItemFile.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "game/data/Saturating.h"
#include "game/data/SaveData.h"
#include "game/data/SaveRecord.h"
#include "game/data/StatFile.h"
#include "game/data/UseItemFile.h"
#include "game/data/WeaponItemFile.h"

namespace fuzz {
namespace {

using palvo::chara::ORLEN;

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

palvo::PstContent Hero() {
    palvo::PstContent hero;
    hero.name = "orlen";
    hero.weapon = kHeroWeapon;
    // The charm fills the first slot; -1 marks a slot with nothing in it.
    hero.accessories = {kHeroCharm, -1, -1, -1};
    hero.attacksPerTurn = 1;
    hero.spellCardNames = {"card"};
    hero.bonuses[palvo::kBonusExperience] = 0.1f;
    // Level 1 gives the row {1, 20, 120, 2, 7, 10, 9, 12}. Level 5 is the last row, so its second
    // number is 0 instead of 100. Row index is level minus one, which the seeds below rely on.
    for (int32_t level = 1; level <= 5; ++level)
        hero.rows.push_back(palvo::PstRow{level, level < 5 ? 20 * level : 0, 100 + 20 * level, 2, 6 + level,
                                          8 + 2 * level, 7 + 2 * level, 10 + 2 * level});
    return hero;
}

palvo::WeaponItem Sword() {
    palvo::WeaponItem sword;
    sword.SetId(kHeroWeapon);
    sword.SetWielder(ORLEN);
    sword.SetAttacksPerTurn(2);
    sword.SetAttack(5);
    sword.SetDefence(1);
    sword.SetSpellCard(0);
    sword.SetPrice(100);
    return sword;
}

palvo::EquipmentItem Charm() {
    palvo::EquipmentItem charm;
    charm.SetId(kHeroCharm);
    charm.SetDefenceBonus(2);
    // Masks hold one bit per status or bonus number, so the number is shifted into place rather
    // than stored.
    charm.SetGuardBits(1u << palvo::status::BLESS);
    charm.SetBonusMask(1u << palvo::kBonusMoney);
    charm.SetBonusValue(0.25f);
    charm.SetPrice(80);
    return charm;
}

// One use item of each kind; recovery rate and lives given.
std::vector<uint8_t> UseItems(float rate, int32_t lives) {
    // The list holds base pointers because the four kinds are different classes that go into one
    // table file.
    std::vector<std::unique_ptr<palvo::UseItemBase>> uses;
    auto herb = std::make_unique<palvo::RecoveryItem>();
    herb->SetId(1110);
    herb->SetRate(rate);
    herb->SetPrice(30);
    uses.push_back(std::move(herb));
    auto extend = std::make_unique<palvo::ExtendItem>();
    extend->SetId(1210);
    extend->SetLives(lives);
    uses.push_back(std::move(extend));
    auto medicine = std::make_unique<palvo::MedicalItem>();
    medicine->SetId(1310);
    medicine->SetCureMask(1u << palvo::status::POISON);
    uses.push_back(std::move(medicine));
    auto give = std::make_unique<palvo::GiveItem>();
    give->SetId(1410);
    give->SetStatusMask(1u << palvo::status::POWER_UP);
    give->SetTurns(3);
    uses.push_back(std::move(give));
    return palvo::WriteUseItems(uses);
}

GameFiles MakeSmallGame() {
    GameFiles files;
    palvo::CharaFileEntry cfg;
    cfg.scriptName = "orlen";
    // This must name the same path the stat file is stored under below, since the character file
    // is what leads to it.
    cfg.statFile = kHeroStatPath;
    files[palvo::GetCharaCfgPath(ORLEN)] = Bytes(palvo::WriteCfgText(cfg));
    files[kHeroStatPath] = palvo::WritePstFile(Hero());
    files[palvo::kWeaponItemPath] = palvo::WriteWeaponItems({Sword()});
    files[palvo::kEquipmentItemPath] = palvo::WriteEquipmentItems({Charm()});
    files[palvo::kUseItemPath] = UseItems(0.3f, 1);
    files[palvo::kKeyItemPath] = palvo::WriteKeyItems({palvo::ItemBase(910, 3)});
    return files;
}

// A battle unit reduced to its record: what a use item asks of a unit, on the record's counters.
class RecordUnit final : public palvo::UseItemTarget {
public:
    // Keeps a reference and no copy, so uses on the unit change the caller's record, which must
    // outlive the unit.
    explicit RecordUnit(palvo::StatusRecord& record) : record_(record) {}
    palvo::StatusRecord& GetStatusRecord() override { return record_; }
    bool ApplyStatus(palvo::STATUS_ID id, int32_t turns) override {
        // The id indexes the status array, so one out of range is refused before anything is
        // written.
        if (!palvo::IsStatusId(id)) return false;
        record_.status[id] = turns;
        return true;
    }
    void CureStatus(palvo::STATUS_ID id) override {
        // A permanent status survives a cure; other counters drop to 0.
        if (palvo::IsStatusId(id) && record_.status[id] != palvo::kStatusPermanent) record_.status[id] = 0;
    }
    // The tint, mesh and effect calls do nothing, as there is no drawn unit behind the record.
    void ResetTint() override {}
    void PlayHealMeshes() override {}
    void PlayEffectAtUnit(int32_t) override {}

private:
    palvo::StatusRecord& record_;
};

// Writes a fresh record for every character id, not just members, so nothing from the previous
// input remains. Weapon and accessories are set to -1 explicitly because that is the value tested
// for an empty hand.
void EmptyRecords() {
    palvo::PartyData& party = palvo::PartyData::Instance();
    party.ClearLists();
    for (palvo::CHARA_ID id = 0; id < palvo::kCharaCount; ++id) {
        palvo::StatusRecord r;
        r.charaId = id;
        r.weapon = -1;
        for (int32_t& a : r.accessories) a = -1;
        party.SetStatusRecord(id, r);
    }
    for (int32_t slot = 0; slot < palvo::kPartySlotCount; ++slot) party.SetPartySlot(slot, 0);
    palvo::Inventory::Instance().ClearOwned();
    palvo::PlayerState::Instance().Reset();
}

void LevelUpTwice(palvo::CHARA_ID id) {
    palvo::PartyData& party = palvo::PartyData::Instance();
    palvo::StatusRecord current = party.GetStatusRecord(id);
    // Each refresh starts from the record the previous one returned, so the second builds on the
    // first.
    for (int k = 0; k < 2; ++k) current = party.RefreshLevel(id, current);
}

void PlayMember(palvo::CHARA_ID id) {
    palvo::PartyData& party = palvo::PartyData::Instance();
    palvo::Inventory& inventory = palvo::Inventory::Instance();
    palvo::PlayerState& player = palvo::PlayerState::Instance();
    // A reference, so the weapon checks below see what the equip calls have just changed.
    palvo::StatusRecord& record = party.GetStatusRecord(id);
    RecordUnit unit(record);
    for (const auto& [itemId, item] : palvo::ItemDatabase::Instance().items()) {
        // Bought, and later sold back for half.
        player.SetMoney(palvo::SaturatingAdd(player.GetMoney(), -int64_t{item->GetPrice()}));
        inventory.Add(itemId, 1, 1);
        switch (item->GetKind()) {
            case palvo::kItemWeapon:
                if (record.weapon != -1) party.UnequipWeapon(id);
                party.EquipWeapon(id, itemId);
                break;
            case palvo::kItemEquipment:
                // Every slot is cleared, gets a further copy of the item in stock and then wears
                // it, so one accessory ends up in all slots at once and its bonuses add up.
                for (int32_t slot = 0; slot < palvo::kAccessorySlotCount; ++slot) {
                    party.Unequip(id, slot);
                    inventory.Add(itemId, 1, 1);
                    party.Equip(id, itemId, slot);
                }
                break;
            case palvo::kItemUse:
                // Both uses act on the same record: first directly, then through the unit that
                // wraps it.
                inventory.UseOnRecord(itemId, record, kovolib::Vec3());
                inventory.UseOnUnit(itemId, &unit);
                inventory.Remove(itemId, 1);
                break;
            default: break;
        }
        // Integer halving: the sword costs 100 and brings back 50. Even the lowest 32-bit price
        // can be halved without overflow.
        player.AddMoney(item->GetPrice() / 2);
        player.AddPoints(item->GetPrice());
        player.AddCoinJar(item->GetPrice());
    }
    // The last weapon and accessory tried are still on here, so the refresh has to add their
    // bonuses; only then is everything taken off.
    LevelUpTwice(id);
    if (record.weapon != -1) party.UnequipWeapon(id);
    for (int32_t slot = 0; slot < palvo::kAccessorySlotCount; ++slot) party.Unequip(id, slot);
}

}  // namespace

const GameFiles& SmallGame() {
    // Built on the first call and shared afterwards, so a target that swaps a file must change its
    // own copy.
    static const GameFiles files = MakeSmallGame();
    return files;
}

void MountGame(const GameFiles& files) {
    // One archive for every file (its entries named after "data/"): each archive mounted costs a heap block,
    // and the sanitizer build poisons the rest of the archive heap at every allocation.
    kovolib::ArchiveWriter writer;
    // Drops the five characters of "data/", so "data/character/orlen/orlen.pst" is stored as
    // "character/orlen/orlen.pst". Every key must therefore start with that folder.
    for (const auto& [path, bytes] : files) writer.Add(path.substr(5), bytes);
    const std::vector<uint8_t> archive = writer.Build();
    // The archive has to be in place before the character file and the item tables are read from
    // it.
    if (!kovolib::ArchiveManager::Instance().LoadFromMemory("data/game.dat", 0, archive.data(), archive.size()))
        __builtin_trap();
    palvo::CharaFileTable::Instance().Reset();
    palvo::CharaDataParser parser;
    parser.ParseCfg(palvo::GetCharaCfgPath(ORLEN), ORLEN);
    palvo::ItemDatabase::Instance().Load();
    EmptyRecords();
}

void JoinAndLevelUp(int32_t level) {
    palvo::PartyData& party = palvo::PartyData::Instance();
    party.LoadStatFile(ORLEN, 1);
    // ORLEN takes the first party slot only if the join is accepted; the level refresh below runs
    // either way.
    if (party.JoinParty(ORLEN, level)) party.SetPartySlot(0, ORLEN);
    LevelUpTwice(ORLEN);
}

void PlayWithRecords() {
    palvo::PartyData& party = palvo::PartyData::Instance();
    // Without ORLEN in the party he is played here; as a member he gets his turn in the loop, so
    // he is never played twice.
    if (!party.IsMember(ORLEN)) PlayMember(ORLEN);
    // Loops over a copy of the ids, so a change to the member list during play cannot upset the
    // iteration.
    for (palvo::CHARA_ID id : std::vector<palvo::CHARA_ID>(party.MemberIds())) PlayMember(id);
}

void SaveAndLoad() {
    palvo::SaveData& saves = palvo::SaveData::Instance();
    saves.Snapshot(palvo::SaveData::kSkateSlot);
    const std::vector<uint8_t> bytes = palvo::WriteSaveFile(saves.GetWorkingRecord());
    // Read into a separate record, so the check leaves the game's own records alone.
    auto again = std::make_unique<palvo::SaveRecord>();
    std::string reason;
    if (palvo::ReadSaveFile(bytes.data(), bytes.size(), "fuzz", again.get(), &reason) != palvo::SaveFileCheck::kOk)
        __builtin_trap();  // what the game saves must read back
    // The result is not checked: only the read above has to succeed.
    saves.LoadSlot(palvo::SaveData::kSkateSlot);
}

// MountGame does not release earlier archives, so this has to run before the next mount.
void Unmount() {
    EmptyRecords();
    palvo::ItemDatabase::Instance().Release();
    palvo::CharaFileTable::Instance().Reset();
    kovolib::ArchiveManager::Instance().ReleaseAll();
}

std::vector<ShapeSeed> RecordShapeSeeds() {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<ShapeSeed> seeds;

    // The stat target's input: kind 0 (party) and the level to join at, then the file.
    auto stat = [&](int32_t level, auto change) {
        palvo::PstContent hero = Hero();
        change(hero);
        // The same five-byte head the seed tool puts before a stat file; level 5 gives 0, 5, 0, 0,
        // 0.
        std::vector<uint8_t> bytes = {0, static_cast<uint8_t>(level), 0, 0, 0};
        const std::vector<uint8_t> file = palvo::WritePstFile(hero);
        bytes.insert(bytes.end(), file.begin(), file.end());
        seeds.push_back({"stat", bytes});
    };
    // 2147483646 plus the sword's 5 would land four past the 32-bit maximum.
    stat(1, [&](palvo::PstContent& h) { h.rows[0].attack = kMax - 1; });  // plus the sword on joining
    // Row 1 is level 2, so this value only comes into play after the first level-up.
    stat(1, [&](palvo::PstContent& h) { h.rows[1].defence = kMax; });     // plus the charm on levelling
    stat(5, [&](palvo::PstContent& h) { h.rows[4].level = kMax; });       // the level refresh asks for level + 1
    stat(1, [&](palvo::PstContent& h) { h.bonuses[palvo::kBonusMoney] = nan; });

    auto weapon = [&](auto change) {
        palvo::WeaponItem sword = Sword();
        change(sword);
        seeds.push_back({"weapon_items", palvo::WriteWeaponItems({sword})});
    };
    weapon([&](palvo::WeaponItem& w) { w.SetAttack(kMax); });
    weapon([&](palvo::WeaponItem& w) { w.SetDefence(kMin); });
    weapon([&](palvo::WeaponItem& w) { w.SetPrice(kMin); });

    auto accessory = [&](auto change) {
        palvo::EquipmentItem charm = Charm();
        change(charm);
        seeds.push_back({"equipment_items", palvo::WriteEquipmentItems({charm})});
    };
    accessory([&](palvo::EquipmentItem& a) { a.SetPowerBonus(kMax); });
    accessory([&](palvo::EquipmentItem& a) { a.SetDefenceBonus(kMin); });
    accessory([&](palvo::EquipmentItem& a) { a.SetBonusValue(std::numeric_limits<float>::infinity()); });

    // A finite rate, yet any hit points multiplied by it go far beyond 32 bits.
    seeds.push_back({"use_items", UseItems(1e30f, 1)});
    seeds.push_back({"use_items", UseItems(nan, 1)});
    // Adding even one life already held to this number would overflow.
    seeds.push_back({"use_items", UseItems(0.3f, kMax)});

    // A save of the hero with his starting equipment on: its bag count, a stat and the money at the limits.
    auto save = [&](auto change) {
        palvo::SaveRecord record;
        record.members = {ORLEN};
        record.partySlots[0] = ORLEN;
        record.mapNo = 2;
        palvo::StatusRecord& hero = record.statuses[ORLEN];
        hero.charaId = ORLEN;
        hero.level = 1;
        // These follow the hero's level 1 row: 100 + 20 = 120 hit points, 2 lives and 20
        // experience to the next level. The 2 attacks per turn are the sword's, not his own 1.
        hero.hp = hero.maxHp = 120;
        hero.lives = hero.maxLives = 2;
        hero.attacksPerTurn = 2;
        hero.attack = 15;
        hero.defence = 10;
        hero.experienceToNext = 20;
        hero.weapon = kHeroWeapon;
        hero.accessories[0] = kHeroCharm;
        hero.accessories[1] = hero.accessories[2] = hero.accessories[3] = -1;
        // The sword and charm are owned but worn, so their last number, the bag count, is 0. The
        // sword must stay at index 2, which a seed below changes.
        record.items = {{910, 1, 1}, {1110, 5, 5}, {kHeroWeapon, 1, 0}, {kHeroCharm, 1, 0}};
        change(record);
        seeds.push_back({"save", palvo::WriteSaveFile(record)});
    };
    // The unchanged save comes first as a plain case beside the extreme ones.
    save([](palvo::SaveRecord&) {});
    // One more sword on top of 2147483647 would overflow the count.
    save([&](palvo::SaveRecord& r) { r.items[2].bag = kMax; });  // taking the sword off returns it to the bag
    save([&](palvo::SaveRecord& r) { r.statuses[ORLEN].attack = kMax; });
    save([&](palvo::SaveRecord& r) { r.statuses[ORLEN].level = kMax; });
    save([&](palvo::SaveRecord& r) { r.money = kMax; });
    return seeds;
}

}  // namespace fuzz
