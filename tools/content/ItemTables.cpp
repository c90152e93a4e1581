// The four item tables and the three shop lists. Use items of all four kinds (recovery, extend, medical,
// give), three weapons for each party member, accessories that guard statuses, make them permanent or raise
// bonus slots, and the key items. Names and descriptions are cp932. The new game starts with five 1110,
// one 1310 and the key item 910.
#include <memory>

#include "game/data/EquipmentItemFile.h"
#include "game/data/Inventory.h"
#include "game/data/ItemDatabase.h"
#include "game/data/KeyItemFile.h"
#include "game/data/ShopListFile.h"
#include "game/data/StatusRecord.h"
#include "game/data/UseItemFile.h"
#include "game/data/WeaponItemFile.h"
#include "platform/Cp932.h"
#include "tools/content/CharacterTable.h"

namespace datatool {
namespace {

namespace st = palvo::status;
namespace c = palvo::chara;

// Turns a number into a one-bit mask, for statuses and bonus kinds alike; Bit(3) is 8. The number
// must lie in 0 to 31, since a wider shift of a 32-bit value is undefined.
constexpr uint32_t Bit(int32_t n) { return 1u << n; }
// The cure-all 1330 takes this whole mask. A harmful status added to the game stays outside its
// cure until its bit is added here.
constexpr uint32_t kBadStatuses = Bit(st::POISON) | Bit(st::SLUMBER) | Bit(st::DALL) | Bit(st::CHAIN) |
                                  Bit(st::CURSE) | Bit(st::BURN) | Bit(st::FROST) | Bit(st::MAGIC_DOWN) |
                                  Bit(st::MENTAL_DOWN) | Bit(st::POWER_DOWN) | Bit(st::INT_DOWN);

// Fills the fields common to every item kind, so it takes the base class by reference. The
// literals are UTF-8 and are converted here, so callers must pass unconverted text.
void Describe(palvo::ItemBase& item, int32_t id, const char* name, int32_t price, const char* line0,
              const char* line1 = "", const char* line2 = "") {
    item.SetId(id);
    item.SetName(platform::Utf8ToCp932(name));
    item.SetPrice(price);
    item.SetDescriptionLine(0, platform::Utf8ToCp932(line0));
    item.SetDescriptionLine(1, platform::Utf8ToCp932(line1));
    item.SetDescriptionLine(2, platform::Utf8ToCp932(line2));
}

// Creates an item of kind T, puts it at the end of the list and hands back a reference for the
// kind's own setters. The list owns the item; the reference survives later growth, because only
// the pointers move, not the items.
template <class T>
T& Use(std::vector<std::unique_ptr<palvo::UseItemBase>>& items, int32_t scene, int32_t wholeParty) {
    auto item = std::make_unique<T>();
    item->SetUseScene(scene);
    item->SetWholeParty(wholeParty);
    // Taken before the move, which leaves the local pointer null.
    T& ref = *item;
    items.push_back(std::move(item));
    return ref;
}

std::vector<std::unique_ptr<palvo::UseItemBase>> UseItems() {
    std::vector<std::unique_ptr<palvo::UseItemBase>> items;
    constexpr int32_t kBoth = 2, kBattle = palvo::kUseInBattleOnly, kMenu = palvo::kUseInMenuOnly;
    {
        // Each item has a block of its own so the short name can be reused. The rate is a fraction
        // of maximum HP and the description repeats it in words (0.3 is ３割), so the two must be
        // changed together.
        auto& i = Use<palvo::RecoveryItem>(items, kBoth, 0);
        Describe(i, 1110, "薬草", 30, "傷に効く薬草。", "最大ＨＰの３割を回復する。");
        i.SetRate(0.3f);
    }
    {
        auto& i = Use<palvo::RecoveryItem>(items, kBoth, 0);
        Describe(i, 1120, "回復薬", 120, "よく効く飲み薬。", "最大ＨＰの６割を回復する。");
        i.SetRate(0.6f);
    }
    {
        auto& i = Use<palvo::RecoveryItem>(items, kBoth, 0);
        Describe(i, 1130, "特効薬", 400, "たちどころに傷が癒える。", "ＨＰを全回復する。");
        i.SetRate(1.0f);
    }
    {
        // The one use item that acts on the whole party; the others pass 0.
        auto& i = Use<palvo::RecoveryItem>(items, kMenu, 1);
        Describe(i, 1150, "回復の香", 300, "焚くと皆の傷が癒える香。", "全員の最大ＨＰの４割を回復する。",
                 "キャンプでのみ使える。");
        i.SetRate(0.4f);
    }
    {
        auto& i = Use<palvo::ExtendItem>(items, kBoth, 0);
        Describe(i, 1210, "命の欠片", 500, "淡く光る小さな欠片。", "残機を１回復する。");
        i.SetLives(1);
    }
    {
        auto& i = Use<palvo::ExtendItem>(items, kBattle, 0);
        Describe(i, 1220, "命の結晶", 1500, "命の欠片が固まった結晶。", "残機を３回復する。", "戦闘中のみ使える。");
        i.SetLives(3);
    }
    {
        auto& i = Use<palvo::MedicalItem>(items, kBoth, 0);
        Describe(i, 1310, "毒消し", 20, "苦い毒消しの草。", "毒を治す。");
        i.SetCureMask(Bit(st::POISON));
    }
    {
        auto& i = Use<palvo::MedicalItem>(items, kBoth, 0);
        Describe(i, 1320, "気付け薬", 60, "鼻につんとくる薬。", "眠り・金縛り・鎖縛を治す。");
        // The mask must name the same statuses as the description: sleep, paralysis and chaining.
        i.SetCureMask(Bit(st::SLUMBER) | Bit(st::DALL) | Bit(st::CHAIN));
    }
    {
        auto& i = Use<palvo::MedicalItem>(items, kBoth, 0);
        Describe(i, 1330, "万能薬", 250, "どんな不調にも効く薬。", "悪い状態をすべて治す。");
        i.SetCureMask(kBadStatuses);
    }
    {
        auto& i = Use<palvo::GiveItem>(items, kBattle, 0);
        Describe(i, 1410, "力の種", 150, "かじると力が湧いてくる。", "３ターンの間、腕力が上がる。",
                 "戦闘中のみ使える。");
        i.SetStatusMask(Bit(st::POWER_UP));
        i.SetTurns(3);
    }
    {
        auto& i = Use<palvo::GiveItem>(items, kBattle, 0);
        Describe(i, 1420, "守りの種", 150, "かじると心が落ち着く。", "３ターンの間、精神が上がる。",
                 "戦闘中のみ使える。");
        i.SetStatusMask(Bit(st::MENTAL_UP));
        i.SetTurns(3);
    }
    {
        auto& i = Use<palvo::GiveItem>(items, kBattle, 0);
        Describe(i, 1430, "魔力の種", 200, "かじると頭が冴える。", "３ターンの間、魔力と知力が上がる。",
                 "戦闘中のみ使える。");
        i.SetStatusMask(Bit(st::MAGIC_UP) | Bit(st::INT_UP));
        // The two bits of the mask share this one duration, so magic and intelligence rise for the
        // same three turns.
        i.SetTurns(3);
    }
    {
        auto& i = Use<palvo::GiveItem>(items, kBoth, 0);
        Describe(i, 1440, "祝福の聖水", 300, "清らかな聖水。", "５ターンの間、祝福を受ける。");
        i.SetStatusMask(Bit(st::BLESS));
        i.SetTurns(5);
    }
    return items;
}

// One row per wielder. The names stand in order of grade, so grade 1 is names[0] and grade 3 is
// names[2].
struct WeaponPlan {
    palvo::CHARA_ID wielder;
    const char* names[3];
    uint32_t status;  // what the second and third grades may inflict
};

const WeaponPlan kWeapons[] = {
    {c::ORLEN, {"ショートソード", "ミスリルソード", "光の剣"}, Bit(st::CURSE)},
    {c::VESSA, {"樫の杖", "氷晶の杖", "雪華の杖"}, Bit(st::FROST)},
    {c::NIVVA, {"手斧", "木霊の斧", "世界樹の斧"}, Bit(st::POISON)},
    {c::QUILLA, {"羽扇", "疾風の扇", "天翔の扇"}, Bit(st::SLUMBER)},
    {c::MIREL, {"糸巻き", "銀糸の糸巻き", "操り手の糸巻き"}, Bit(st::CHAIN)},
    {c::PIMBA, {"火打ち石", "炎の石", "爆炎の宝珠"}, Bit(st::BURN)},
    {c::FENNA, {"短剣", "双剣", "剣舞の双剣"}, Bit(st::DALL)},
    {c::OSSIA, {"星図", "天球儀", "星詠みの天球儀"}, Bit(st::MAGIC_DOWN)},
};

// Makes three grades for each row of kWeapons, 24 weapons in all, in row order and then by grade.
// Wielder, names and status come from the row, the numbers from the tables below.
std::vector<palvo::WeaponItem> Weapons() {
    std::vector<palvo::WeaponItem> items;
    // Indexed by grade - 1, so each table needs exactly one entry per grade.
    const int32_t attack[] = {3, 8, 15}, stat[] = {2, 5, 10}, defence[] = {0, 1, 3}, price[] = {100, 800, 3000};
    for (const WeaponPlan& plan : kWeapons) {
        // Shooters get their stat bonus as intelligence, the others as power. This one flag picks
        // the wording, the attack type and the setter, which keeps the description true to the
        // effect.
        const bool shooter = IsShooter(plan.wielder);
        const std::string owner = std::string(GetCharaPlan(plan.wielder).name) + "専用の武器。";
        for (int32_t grade = 1; grade <= 3; ++grade) {
            palvo::WeaponItem w;
            // A shooter's second grade reads 知力＋5: the word and the plus are full-width, the
            // digits from to_string plain ASCII.
            const std::string bonus = std::string(shooter ? "知力" : "腕力") + "＋" + std::to_string(stat[grade - 1]);
            Describe(w, PartyWeaponId(plan.wielder, grade), plan.names[grade - 1], price[grade - 1], owner.c_str(),
                     bonus.c_str(), grade > 1 ? "当たると相手の状態を崩すことがある。" : "");
            w.SetWielder(plan.wielder);
            w.SetAttackType(shooter ? palvo::kShooter : palvo::kAttacker);
            w.SetAttacksPerTurn(grade < 3 ? 2 : 3);
            w.SetSpellCard(grade - 1);
            w.SetAttack(attack[grade - 1]);
            if (shooter)
                w.SetInt(stat[grade - 1]);
            else
                w.SetPower(stat[grade - 1]);
            w.SetDefence(defence[grade - 1]);
            // Grade 1 inflicts nothing. The others last grade + 1 turns: 3 for grade 2, 4 for
            // grade 3. The test must match the one that chooses the third description line above.
            if (grade > 1) {
                w.SetStatusMask(plan.status);
                w.SetStatusTurns(grade + 1);
            }
            items.push_back(w);
        }
    }
    return items;
}

// Sets only the common fields; the caller adds the effect on the returned item.
palvo::EquipmentItem Accessory(int32_t id, const char* name, int32_t price, const char* line0, const char* line1) {
    palvo::EquipmentItem a;
    Describe(a, id, name, price, line0, line1);
    return a;
}

std::vector<palvo::EquipmentItem> Accessories() {
    std::vector<palvo::EquipmentItem> items;
    // Returns a pointer to the element just stored. The items lie in the vector by value, so the
    // next add may reallocate and leave the pointer dangling; finish with one accessory before
    // adding another.
    auto add = [&](palvo::EquipmentItem a) { items.push_back(a); return &items.back(); };
    add(Accessory(kStarterCharmId, "お守り", 100, "旅の無事を祈るお守り。", "防御＋２"))->SetDefenceBonus(2);
    add(Accessory(200110, "毒除けの護符", 300, "毒を寄せつけない護符。", "毒にならない。"))->SetGuardBits(Bit(st::POISON));
    add(Accessory(200120, "眠り除けの護符", 400, "眠気を払う護符。", "眠り・金縛りにならない。"))
        ->SetGuardBits(Bit(st::SLUMBER) | Bit(st::DALL));
    // The same setter that wards off poison above here makes a status permanent, as the
    // description says. The table marks no difference between the two uses apart from the status
    // chosen.
    add(Accessory(200130, "再生の指輪", 2000, "傷がひとりでに塞がる指輪。", "常にリジェネ状態になる。"))
        ->SetGuardBits(Bit(st::REGENE));
    add(Accessory(200140, "酔いどれの杯", 800, "中身の尽きない杯。", "常に酔い状態になる。"))
        ->SetGuardBits(Bit(st::DRUNK));
    add(Accessory(200150, "祝福のロザリオ", 3000, "神の加護を受けたロザリオ。", "常に祝福状態になる。"))
        ->SetGuardBits(Bit(st::BLESS));
    {
        auto* a = add(Accessory(200160, "学びの眼鏡", 1200, "何でもよく見える眼鏡。", "経験値が２割増える。"));
        // This mask holds bonus kinds, not statuses, though both are built with Bit. The value is
        // a fraction: 0.2 is the ２割 of the description.
        a->SetBonusMask(Bit(palvo::kBonusExperience));
        a->SetBonusValue(0.2f);
    }
    {
        auto* a = add(Accessory(200170, "金運の財布", 1200, "お金が貯まる財布。", "資金が２割５分増える。"));
        a->SetBonusMask(Bit(palvo::kBonusMoney));
        a->SetBonusValue(0.25f);
    }
    {
        auto* a = add(Accessory(200180, "逃げ足の靴", 600, "軽くて丈夫な靴。", "逃げやすくなる。防御＋１"));
        a->SetBonusMask(Bit(palvo::kBonusEscape));
        a->SetBonusValue(0.3f);
        a->SetDefenceBonus(1);
    }
    {
        auto* a = add(Accessory(200190, "不死鳥の羽", 5000, "燃えるように赤い羽。", "倒れても戦闘中に復活する。"));
        a->SetBonusMask(Bit(palvo::kBonusRevival));
        a->SetBonusValue(1.0f);
    }
    {
        auto* a = add(Accessory(200200, "力の腕輪", 900, "力がみなぎる腕輪。", "攻撃＋５　腕力＋３"));
        a->SetAttackBonus(5);
        a->SetPowerBonus(3);
    }
    add(Accessory(200210, "知恵の髪飾り", 900, "賢くなれる髪飾り。", "知力＋５"))->SetIntBonus(5);
    {
        auto* a = add(Accessory(200220, "宝探しのコンパス", 1500, "お宝の方を指す羅針盤。", "宝とレアの入手率が上がる。"));
        // Two bonus kinds in one mask share the single value, so treasure and rare items both get
        // 0.2.
        a->SetBonusMask(Bit(palvo::kBonusTreasure) | Bit(palvo::kBonusRareItem));
        a->SetBonusValue(0.2f);
    }
    return items;
}

std::vector<palvo::ItemBase> KeyItems() {
    std::vector<palvo::ItemBase> items;
    const struct {
        int32_t id;
        const char* name;
        const char* line;
    } keys[] = {
        {910, "古びた地図", "旅立ちの日にもらった地図。"},
        {920, "村長の手紙", "隣町の領主に宛てた手紙。"},
        {930, "星の鍵", "星の刻印がある古い鍵。"},
        {940, "月の鍵", "月の刻印がある古い鍵。"},
        {950, "氷の結晶", "決して溶けない氷。"},
        {960, "スケート靴", "凍った湖を滑るための靴。"},
    };
    for (const auto& k : keys) {
        // The 0 is a placeholder id that Describe replaces at once; the kind is fixed here. Key
        // items carry price 0 and appear in no shop list below.
        palvo::ItemBase item(0, palvo::kItemKey);
        Describe(item, k.id, k.name, 0, k.line);
        items.push_back(item);
    }
    return items;
}

// Writes the four item tables, then the shop lists, which refer to the items by id alone.
void Build(DataTree& tree) {
    AddDataFile(tree, palvo::kWeaponItemPath, palvo::WriteWeaponItems(Weapons()));
    AddDataFile(tree, palvo::kUseItemPath, palvo::WriteUseItems(UseItems()));
    AddDataFile(tree, palvo::kEquipmentItemPath, palvo::WriteEquipmentItems(Accessories()));
    AddDataFile(tree, palvo::kKeyItemPath, palvo::WriteKeyItems(KeyItems()));

    const auto weapon = PartyWeaponId;
    // The ids must exist in the tables above, as nothing here checks them. Weapon ids come from
    // the same function that numbered the weapons, so the two agree. Each second-grade weapon is
    // sold in one shop, the third grades only in the last, and first grades in none.
    const std::vector<int32_t> shops[] = {
        {1110, 1120, 1310, 1320, 1210, 200110, 200180, weapon(c::ORLEN, 2), weapon(c::VESSA, 2)},
        {1110, 1120, 1130, 1150, 1310, 1330, 1410, 1420, 200120, 200160, 200170, 200200, 200210,
         weapon(c::NIVVA, 2), weapon(c::QUILLA, 2), weapon(c::MIREL, 2), weapon(c::PIMBA, 2)},
        {1130, 1220, 1330, 1430, 1440, 200130, 200140, 200150, 200190, 200220, weapon(c::FENNA, 2),
         weapon(c::OSSIA, 2), weapon(c::ORLEN, 3), weapon(c::VESSA, 3), weapon(c::NIVVA, 3), weapon(c::QUILLA, 3),
         weapon(c::MIREL, 3), weapon(c::PIMBA, 3), weapon(c::FENNA, 3), weapon(c::OSSIA, 3)},
    };
    // The shop count comes from the game's header, so the array above needs at least that many
    // rows, in the order of the paths.
    for (int32_t k = 0; k < palvo::kShopCount; ++k) AddDataFile(tree, palvo::kShopListPaths[k], palvo::WriteShopList(shops[k]));
}

// Build is local to this file, so constructing this object during static initialization is what
// hands it to the tool.
const ContentRegistrar registrar(32, "item tables", Build);

}  // namespace
}  // namespace datatool
