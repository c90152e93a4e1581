// The 41 character files (.cfg), naming the portraits of those who speak (Portraits.h), and the stat files they
// name: a .pst with 99 level rows for the dummy party slot and every party member, an .est with 99 rows for the
// empty enemy slot and every enemy, an .nst for the field characters. The numbers make a level-appropriate
// party able to beat the enemies of its level.
#include <algorithm>
#include <cmath>

#include "game/data/CfgFile.h"
#include "game/data/StatFile.h"
#include "platform/Cp932.h"
#include "tools/content/CharacterTable.h"
#include "tools/content/Portraits.h"

namespace datatool {
namespace {

using palvo::CHARA_ID;
constexpr int32_t kLevels = 99;

std::string Sjis(const char* utf8) { return platform::Utf8ToCp932(utf8); }

palvo::CharaFileEntry CfgEntry(const CharaPlan& plan) {
    palvo::CharaFileEntry e;
    const CHARA_ID id = plan.id;
    e.scriptName = Sjis(plan.name);
    e.statFile = StatFilePath(plan);
    e.fieldMotionFile = FieldMotionPath(plan);
    e.battleMotionFile = BattleMotionPath(plan);
    e.namePlateImage = NamePlatePath(plan);
    e.variant = id;
    e.paletteImage = PalettePath(plan);
    SetPortraitTables(plan, &e);
    return e;
}

std::vector<std::string> SpellNames(const CharaPlan& plan) {
    std::vector<std::string> names;
    for (const char* name : plan.spellCards) names.push_back(Sjis(name));
    return names;
}

// Party members grow steadily; each leans towards melee (power) or shots (int) by their weapon's type.
palvo::PstContent PartyStats(const CharaPlan& plan) {
    palvo::PstContent p;
    p.name = Sjis(plan.name);
    p.spellCardNames = SpellNames(plan);
    p.weapon = PartyWeaponId(plan.id, 1);
    if (plan.id == palvo::chara::ORLEN) p.accessories[0] = kStarterCharmId;
    p.attacksPerTurn = 2;
    const bool shooter = IsShooter(plan.id);
    p.attackType = shooter ? palvo::kShooter : palvo::kAttacker;
    // Each member is immune to one status of their own.
    namespace st = palvo::status;
    const palvo::STATUS_ID immunity[] = {0, st::POISON, st::FROST, st::POISON, st::SLUMBER,
                                         st::CHAIN, st::BURN, st::DALL, st::CURSE};
    p.guardMask = 1u << immunity[plan.id];
    p.bonuses[palvo::kBonusEscape] = 0.05f * static_cast<float>(plan.id % 3);
    const int32_t hpBase = 90 + 5 * (plan.id % 4);
    const int32_t hpGrowth = 14 + plan.id % 3;
    for (int32_t level = 1; level <= kLevels; ++level) {
        palvo::PstRow row;
        row.level = level;
        // The last level has no threshold, which ends levelling.
        row.experienceToNext = level < kLevels ? 10 + 12 * level + 2 * level * level : 0;
        row.maxHp = hpBase + hpGrowth * (level - 1);
        // One shot of an enemy's spell card costs the dodging member a life, and lives come back only with rest or
        // items: four lives besides the one being lived, so that the first dense card, dodged with a person's
        // reactions rather than a frame-perfect stick, costs lives and not the heroine.
        row.maxLives = 4 + level / 25;
        row.defence = 6 + (3 * level) / 2;
        row.attack = 8 + 2 * level;
        row.intelligence = (shooter ? 10 : 7) + 2 * level + (shooter ? level / 4 : 0);
        row.power = (shooter ? 7 : 10) + 2 * level + (shooter ? 0 : level / 4);
        p.rows.push_back(row);
    }
    return p;
}

palvo::PstContent PartyDummyStats() {
    palvo::PstContent p;
    palvo::PstRow row;
    row.level = 1;
    row.maxHp = 1;
    p.rows.push_back(row);
    return p;
}

// Enemies scale with the level the encounter gives them; bosses carry spell bars and more of everything.
palvo::EstContent EnemyStats(const CharaPlan& plan) {
    palvo::EstContent e;
    e.name = Sjis(plan.name);
    e.spellCardNames = SpellNames(plan);
    e.enemyWord = plan.id % 2;  // which party attack type breaks its guard
    if (plan.role == CharaRole::Boss) e.guardMask = 1u << palvo::status::SLUMBER | 1u << palvo::status::CHAIN;
    if (plan.id == palvo::chara::GHOST2) e.guardMask |= 1u << palvo::status::BLESS;
    const float s = plan.strength;
    for (int32_t level = 1; level <= kLevels; ++level) {
        palvo::EstRow row;
        row.level = level;
        row.maxHp = static_cast<int32_t>(std::lround(s * (50.0 + 22.0 * (level - 1))));
        row.maxLives = plan.spellBars;
        row.defence = std::max(1, static_cast<int32_t>(std::lround(4.0 + 1.5 * level)));
        // The general enemies' volleys land many shots at once: their attack is lower, so that one attack takes a
        // tenth to a third of a member's HP at the same level, and the heaviest less than half.
        const double attack = plan.role == CharaRole::Boss ? 10.0 + 2.5 * level : 5.5 + 1.3 * level;
        row.attack = static_cast<int32_t>(std::lround(attack * std::sqrt(s)));
        row.attacksPerTurn = plan.role == CharaRole::Boss ? 2 : 1;
        row.experience = static_cast<int32_t>(std::lround(s * (6.0 + 5.0 * level)));
        row.words[0] = static_cast<int32_t>(std::lround(s * (5.0 + 4.0 * level)));  // money
        row.words[1] = plan.role == CharaRole::Boss ? 1130 : 1110;                 // treasure
        row.words[2] = plan.role == CharaRole::Boss ? 1210 : 1120;                 // rare treasure
        row.words[3] = plan.spellBars > 0 ? 500 * level : 0;                       // spell bonus
        for (int k = 0; k < 5; ++k) row.words[4 + k] = plan.attackKinds[k];
        e.rows.push_back(row);
    }
    return e;
}

// The empty enemy slot: alive (HP 1) but with no attacks, so every loop of the battle passes it over.
palvo::EstContent EnemyDummyStats() {
    palvo::EstContent e;
    for (int32_t level = 1; level <= kLevels; ++level) {
        palvo::EstRow row;
        row.level = level;
        row.maxHp = 1;
        row.defence = 1;
        row.words[1] = row.words[2] = -1;
        e.rows.push_back(row);
    }
    return e;
}

void Build(DataTree& tree) {
    for (const CharaPlan& plan : CharaPlans()) {
        const palvo::CharaFileEntry entry = CfgEntry(plan);
        AddDataFile(tree, palvo::GetCharaCfgPath(plan.id), palvo::WriteCfgText(entry));
        switch (plan.role) {
        case CharaRole::PartyDummy: AddDataFile(tree, entry.statFile, palvo::WritePstFile(PartyDummyStats())); break;
        case CharaRole::Party: AddDataFile(tree, entry.statFile, palvo::WritePstFile(PartyStats(plan))); break;
        case CharaRole::EnemyDummy: AddDataFile(tree, entry.statFile, palvo::WriteEstFile(EnemyDummyStats())); break;
        case CharaRole::Enemy:
        case CharaRole::Boss: AddDataFile(tree, entry.statFile, palvo::WriteEstFile(EnemyStats(plan))); break;
        default: AddDataFile(tree, entry.statFile, palvo::WriteNstFile(Sjis(plan.name))); break;
        }
    }
}

const ContentRegistrar registrar(30, "character files", Build);

}  // namespace
}  // namespace datatool
