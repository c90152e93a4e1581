#include "tests/game/battle/chara/CharaTestSupport.h"

#include "tests/game/battle/enemy/EnemyTestSupport.h"
#include "tests/game/battle/party/PlayerTestSupport.h"

#include "effects/BMManager.h"
#include "effects/BMResources.h"
#include "effects/EffectPlayer.h"
#include "engine/base/Random.h"
#include "engine/scene/CollisionList.h"
#include "game/battle/BattleState.h"
#include "game/battle/enemy/EnemyGeneralBullet.h"
#include "game/data/CharaFileTable.h"
#include "game/data/EffectId.h"
#include "game/data/ItemDatabase.h"
#include "game/data/MotionFile.h"
#include "game/data/WeaponItemFile.h"
#include "game/object/HitEffect.h"

namespace charatest {

using palvo::FrameEvent;

// ---- effects ----

std::string LifetimeFactory::NameOf(const effects::kit::EffectFileHandle& file) const {
    const kovolib::BMManager* manager = kovolib::EffectPlayer::Instance().GetManager();
    if (!manager) return {};
    for (const auto& [name, life] : lives_) {
        (void)life;
        const effects::kit::EffectFileHandle* known = manager->FindBinary(effects::kit::NameFromAscii(name));
        if (known == &file) return name;
    }
    return {};
}

effects::kit::Instance* LifetimeFactory::Create(const effects::kit::EffectFileHandle& file) {
    if (refuse) return nullptr;
    const std::string name = NameOf(file);
    const auto it = lives_.find(name);
    const int life = it == lives_.end() ? -1 : it->second;
    made_.push_back({std::make_unique<wrappertest::FakeInstance>(&file, life), name});
    return made_.back().instance.get();
}

void LifetimeFactory::Destroy(effects::kit::Instance* instance) {
    if (instance) static_cast<wrappertest::FakeInstance*>(instance)->destroyed = true;
}

int LifetimeFactory::Live(const std::string& name) const {
    int n = 0;
    for (const Record& m : made_) n += m.name == name && !m.instance->destroyed ? 1 : 0;
    return n;
}

int LifetimeFactory::Made(const std::string& name) const {
    int n = 0;
    for (const Record& m : made_) n += m.name == name ? 1 : 0;
    return n;
}

// ---- motions ----

std::string MotionText(const MotionPlan& plan, int32_t width, int32_t height) {
    std::vector<palvo::MotionSection> sections;
    for (int32_t m = 0; m < palvo::kBattleMotionCount; ++m) {
        palvo::MotionSection s;
        s.label = palvo::kBattleMotionLabels[m];
        s.width = width;
        s.height = height;
        const auto it = plan.find(m);
        const std::vector<FrameSpec> standing = {FrameSpec{}};
        for (const FrameSpec& spec : it == plan.end() ? standing : it->second) {
            palvo::MotionFrameSource f;
            f.image = "data/character/test/frame.bmp";
            f.duration = spec.duration;
            f.centreX = static_cast<float>(width) / 2.0f;
            f.centreY = static_cast<float>(height) / 2.0f;
            f.kind = spec.kind;
            f.events = spec.events;
            f.bodyRects.push_back({static_cast<float>(width) * 0.25f, 0.0f, static_cast<float>(width) * 0.75f,
                                   static_cast<float>(height) * 0.8f});
            if (spec.strikes)
                f.attackRects.push_back({-static_cast<float>(width) * 0.25f, static_cast<float>(height) * 0.25f,
                                         static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.75f});
            s.frames.push_back(std::move(f));
        }
        sections.push_back(std::move(s));
    }
    return palvo::WriteMotionText(sections);
}

// Orlen: IDLE two frames of 10; DASH kinds 2, 4, 6; BACK kinds 2, 4, 6 (the walk home starts on leaving the
// first); ATTACK01 a blow (kind 3, sound 11) between kinds 0 and 6; ATTACK02 kinds 3, 5 (the hop) and 6;
// ATTACK03 kind 3 frames with a slash event (kind 1) and a step event (kind 3), then kind 6; SHOT01..03 a fire
// event at tick 2 of a kind-3 frame; SP_00 (the jump) kinds 3, 5; SP_01 (the fall) kinds 3, 6; SPELLON kinds 0, 6.
MotionPlan OrlenMotions() {
    const FrameEvent fire = Event(3, 0, 2);
    MotionPlan p;
    p[0] = {{10, 0}, {10, 0}};
    p[2] = {{6, 2}, {8, 4}, {6, 6}};
    p[3] = {{4, 2}, {30, 4}, {4, 6}};
    p[4] = {{4, 0}, {6, 3, {Event(2, 11, 0)}, true}, {4, 6}};
    p[5] = {{4, 3, {}, true}, {6, 5, {}, true}, {6, 6}};
    p[6] = {{4, 3, {Event(1, 0, 0), Event(3, 0, 0)}, true}, {4, 5, {Event(1, 0, 0), Event(3, 0, 0)}, true}, {6, 6}};
    for (int32_t m : {7, 8, 9}) p[m] = {{4, 0}, {6, 3, {fire}}, {6, 6}};
    p[10] = {{10, 0}, {20, 6}};
    p[11] = {{30, 0}, {30, 4}, {10, 6}};
    p[13] = {{4, 3}, {4, 5}};
    p[14] = {{4, 3}, {4, 5}, {6, 6}};
    return p;
}

// Kelva: SHOT01 a wind-up of 12, a looping kind-5 frame of 12 with a sub-0 fire event at tick 2 and a sub-1 fire
// event at tick 6, and a closing kind-6 frame of 10.
MotionPlan KelvaMotions() {
    MotionPlan p;
    p[0] = {{10, 0}, {10, 0}};
    p[7] = {{12, 0}, {12, 5, {Event(3, 0, 2), Event(3, 1, 6)}}, {10, 6}};
    p[10] = {{10, 0}, {20, 6}};
    return p;
}

// Brolla: SHOT01 (the laser) a wind-up of 6, a looping kind-5 frame of 40 with fire events at ticks 5 and 25,
// closing frames; SHOT02 (the fan and the spiral) a wind-up of 6, a looping kind-5 frame of 1 with a fire event,
// closing frames; SP_04 and SP_05 (the cards) one frame with an event at (20, 30); SPELLON kinds 0, 6.
MotionPlan BrollaMotions() {
    MotionPlan p;
    p[0] = {{10, 0}, {10, 0}};
    p[7] = {{6, 0}, {40, 5, {Event(3, 0, 5), Event(3, 0, 25)}}, {10, 6}};
    p[8] = {{6, 0}, {1, 5, {Event(3, 0, 0)}}, {10, 6}};
    p[10] = {{10, 0}, {20, 6}};
    p[17] = {{20, 0, {Event(1, 0, 0, 20.0f, 30.0f)}}};
    p[18] = {{20, 0, {Event(1, 0, 0, 20.0f, 30.0f)}}};
    return p;
}

// Vessa: ATTACK02 (the rising strike) kinds 2, 3 (with the effect's event at tick 1), 5 and 6, SP_00 (the fall)
// kinds 3, 5; ATTACK03 (the step back) kinds 0, 4, 6 and SP_01 (the rush) kinds 3, 5, 6; each shot motion a
// wind-up with a pre-shot event at tick 2 and a looping kind-5 frame with a fire event: SHOT01 8 frames, tick 2;
// SHOT02 10 frames, tick 1; SHOT03 6 frames, tick 0.
MotionPlan VessaMotions() {
    MotionPlan p;
    p[0] = {{10, 0}, {10, 0}};
    p[2] = {{6, 2}, {8, 4}, {6, 6}};
    p[3] = {{4, 2}, {30, 4}, {4, 6}};
    p[4] = {{4, 0}, {6, 3, {Event(2, 11, 0)}, true}, {4, 6}};
    p[5] = {{4, 2}, {4, 3, {Event(1, 0, 1)}, true}, {4, 5, {}, true}, {8, 6}};
    p[6] = {{6, 0}, {6, 4}, {4, 6}};
    p[7] = {{8, 0, {Event(1, 0, 2)}}, {8, 5, {Event(3, 0, 2)}}, {10, 6}};
    p[8] = {{8, 0, {Event(1, 0, 2)}}, {10, 5, {Event(3, 0, 1)}}, {12, 6}};
    p[9] = {{8, 0, {Event(1, 0, 2)}}, {6, 5, {Event(3, 0, 0)}}, {10, 6}};
    p[10] = {{10, 0}, {20, 6}};
    p[13] = {{6, 3}, {6, 5}};
    p[14] = {{4, 3, {}, true}, {4, 5, {}, true}, {8, 6}};
    return p;
}

// Quilla: ATTACK01 a blow whose kind-3 frame carries a slash event (kind 1, tick 2) and a sound; ATTACK02 a plain
// blow; ATTACK03 the flurry: a kind-1 sub-0 event (the flurry's effect) at tick 1 and sub-1 slash events at tick 2
// of its two striking frames; SHOT01..03 a fire event at tick 2 of a kind-3 frame between a wind-up of 10 (long
// enough for SHOT02's reappearance) and a closing kind-6 frame; SP_03
// (the vanish) one looping kind-5 frame; SP_04 (back home) kinds 0, 6.
MotionPlan QuillaMotions() {
    MotionPlan p;
    p[0] = {{10, 0}, {10, 0}};
    p[2] = {{6, 2}, {8, 4}, {6, 6}};
    p[3] = {{4, 2}, {30, 4}, {4, 6}};
    p[4] = {{4, 0}, {6, 3, {Event(1, 0, 2), Event(2, 11, 0)}, true}, {4, 6}};
    p[5] = {{4, 0}, {6, 3, {}, true}, {4, 6}};
    p[6] = {{4, 0}, {6, 3, {Event(1, 0, 1), Event(1, 1, 2)}, true}, {6, 3, {Event(1, 1, 2)}, true}, {4, 6}};
    for (int32_t m : {7, 8, 9}) p[m] = {{10, 0}, {6, 3, {Event(3, 0, 2)}}, {6, 6}};
    p[10] = {{10, 0}, {20, 6}};
    p[16] = {{8, 5}};
    p[17] = {{4, 0}, {6, 6}};
    return p;
}

// Pimba: SHOT01 (the dash) a wind-up closing on a kind-2 frame, then a looping kind-5 frame; SHOT02 and SHOT03 a
// fire event at tick 2 of a kind-3 frame; SP_00 (the jump) kinds 3, 5; SP_01 (the fall) kinds 3, 5, 6.
MotionPlan PimbaMotions() {
    MotionPlan p;
    p[0] = {{10, 0}, {10, 0}};
    p[7] = {{4, 0}, {4, 2}, {8, 5}};
    for (int32_t m : {8, 9}) p[m] = {{4, 0}, {6, 3, {Event(3, 0, 2)}}, {6, 6}};
    p[10] = {{10, 0}, {20, 6}};
    p[13] = {{4, 3}, {4, 5}};
    p[14] = {{4, 3}, {4, 5}, {6, 6}};
    return p;
}

MotionPlan CountedShotMotions() {
    MotionPlan p;
    p[0] = {{10, 0}, {10, 0}};
    for (int32_t m : {7, 8, 9}) p[m] = {{4, 0}, {6, 5, {Event(3, 0, 2)}}, {6, 6}};
    p[10] = {{10, 0}, {20, 6}};
    return p;
}

// Mirel: SHOT01..03 a fire event at tick 2 of a kind-3 frame; SPELLON kinds 0, 6.
MotionPlan MirelMotions() {
    MotionPlan p;
    p[0] = {{10, 0}, {10, 0}};
    for (int32_t m : {7, 8, 9}) p[m] = {{4, 0}, {6, 3, {Event(3, 0, 2)}}, {6, 6}};
    p[10] = {{10, 0}, {20, 6}};
    return p;
}

// Fenna: ATTACK01 a blow frame with an effect event of sub 0 at tick 2 and one of sub 1 (no effect); ATTACK02 the
// rising kick's kinds 3 and 5; ATTACK03 a kind-3 frame whose effect event has sub 3, the tick the wave starts;
// SP_00 (the fall) kinds 3, 5 and a closing 6.
MotionPlan FennaMotions() {
    MotionPlan p;
    p[0] = {{10, 0}, {10, 0}};
    p[2] = {{6, 2}, {8, 4}, {6, 6}};
    p[3] = {{4, 2}, {30, 4}, {4, 6}};
    p[4] = {{4, 0}, {6, 3, {Event(1, 0, 2), Event(1, 1, 3)}, true}, {4, 6}};
    p[5] = {{4, 3, {}, true}, {6, 5, {}, true}, {6, 6}};
    p[6] = {{4, 0}, {10, 3, {Event(1, 3, 0)}}, {6, 6}};
    p[10] = {{10, 0}, {20, 6}};
    p[13] = {{4, 3}, {4, 5}, {6, 6}};
    return p;
}

// Harra: SHOT01 (the throws) a wind-up of 6, a looping kind-5 frame of 12 with a fire event at tick 2, closing
// frames; SHOT02 (the buff) the same with its event at tick 0.
MotionPlan HarraMotions() {
    MotionPlan p;
    p[0] = {{10, 0}, {10, 0}};
    p[7] = {{6, 0}, {12, 5, {Event(3, 0, 2)}}, {10, 6}};
    p[8] = {{6, 0}, {12, 5, {Event(3, 0, 0)}}, {10, 6}};
    p[10] = {{10, 0}, {20, 6}};
    return p;
}

// Kalda: SHOT01 a wind-up of 6, a looping kind-5 frame of 12 and closing frames (its attacks go by their state
// frames, not by events).
MotionPlan KaldaMotions() {
    MotionPlan p;
    p[0] = {{10, 0}, {10, 0}};
    p[7] = {{6, 0}, {12, 5}, {10, 6}};
    p[10] = {{10, 0}, {20, 6}};
    return p;
}

std::vector<std::pair<palvo::CHARA_ID, MotionPlan>> AllTestMotions() {
    std::vector<std::pair<palvo::CHARA_ID, MotionPlan>> all = {
        {palvo::chara::ORLEN, OrlenMotions()},
        {palvo::chara::KELVA, KelvaMotions()},
        {palvo::chara::BROLLA, BrollaMotions()},
        {palvo::chara::VESSA, VessaMotions()},
        {palvo::chara::QUILLA, QuillaMotions()},
        {palvo::chara::PIMBA, PimbaMotions()},
        {palvo::chara::NIVVA, CountedShotMotions()},
        {palvo::chara::OSSIA, CountedShotMotions()},
        {palvo::chara::MIREL, MirelMotions()},
        {palvo::chara::FENNA, FennaMotions()},
        {palvo::chara::HARRA, HarraMotions()},
        {palvo::chara::KALDA, KaldaMotions()},
    };
    for (auto& named : NamedEnemyMotions()) all.push_back(std::move(named));
    return all;
}

std::string MotionPath(palvo::CHARA_ID id) { return "data/character/test/chara" + std::to_string(id) + ".bdat"; }

uint32_t SeedForDraws(const std::vector<std::pair<uint32_t, uint32_t>>& draws) {
    for (uint32_t seed = 1; seed < 1000000; ++seed) {
        kovolib::Mt19937 g;
        g.Seed(seed);
        bool ok = true;
        for (const auto& [n, want] : draws) {
            if (g.Next() % n != want) {
                ok = false;
                break;
            }
        }
        if (ok) {
            kovolib::SeedAllRandom(seed);
            return seed;
        }
    }
    ADD_FAILURE() << "no seed gives the draws";
    return 0;
}

// ---- records ----

palvo::StatusRecord MemberRecord(palvo::CHARA_ID id, int32_t attackType, int32_t attackOrder, float power) {
    palvo::StatusRecord r = battletest::FightingRecord(id, 300);
    r.attacksPerTurn = 3;
    r.attackType = attackType;
    r.attackOrder = attackOrder;
    r.powerGauge = power;
    r.lives = 2;
    r.maxLives = 2;
    r.weapon = -1;
    return r;
}

palvo::StatusRecord FoeRecord(palvo::CHARA_ID id, int32_t hp, int32_t lives) {
    palvo::StatusRecord r = battletest::FightingRecord(id, hp);
    r.level = 5;
    r.attack = 20;
    r.lives = lives;
    r.maxLives = lives;
    r.SetEnemyWord(palvo::kEnemyWordTreasure, -1);
    r.SetEnemyWord(palvo::kEnemyWordRareTreasure, -1);
    r.SetEnemyWord(palvo::kEnemyWordSpellBonus, 1000);
    return r;
}

// ---- the fixture ----

void CharaTest::SetUp() {
    BattleTest::SetUp();
    wrappertest::Files files;
    for (palvo::EFFECT_ID id = 0; id < palvo::kEffectIdCount; ++id)
        files.emplace_back(wrappertest::EffectEntry(palvo::GetEffectName(id)), wrappertest::EffectFile());
    for (const char* name : {"eff_zako_shot", "eff_shot_kunai", "eff_shot_oodama", "eff_shot_kusabi",
                             "eff_fairy_pre_shot_00", "eff_orlen_a02_00", "eff_orlen_spell_00",
                             "eff_orlen_spell_hit_00", "eff_vessa_laser", "eff_vessa_shot", "eff_vessa_pre_shot",
                             "eff_rvessa_a02_00", "eff_vessa_spell_00", "eff_vessa_msp_00", "eff_vessa_msp_hit_00",
                             "eff_quilla_a02_00", "eff_quilla_spell_00", "eff_quilla_spell_hit_00",
                             "eff_shot_pimm_00", "eff_nivva_shot", "eff_nivva_spell_00", "eff_ossia_shot_00",
                             "eff_mirel_shot", "eff_mirel_laser", "eff_mirel_spell_00", "eff_fenna_shot",
                             "eff_fena_a01_00", "eff_fena_a03_00", "eff_fena_spell_00", "eff_shot_soulbird", "eff_oke_00"})
        files.emplace_back(wrappertest::EffectEntry(name), wrappertest::EffectFile());
    for (const auto& [entry, bytes] : files) {
        (void)bytes;
        lives.SetLife(entry.substr(18, entry.size() - 22), -1);  // "game/effect/bmsln/<name>.bmb"
    }
    for (const auto& [id, plan] : AllTestMotions()) {
        const std::string text = MotionText(plan);
        const std::string path = MotionPath(id);
        files.emplace_back(path.substr(5), wrappertest::Bytes(text.begin(), text.end()));  // entries drop "data/"
        palvo::CharaFileTable::Instance().Get(id).battleMotionFile = path;
    }
    std::vector<palvo::WeaponItem> weapons(3);
    for (int32_t n = 0; n < 3; ++n) {
        weapons[n].SetId(kWeaponWithCard + n);
        weapons[n].SetSpellCard(n);
    }
    files.emplace_back("game/item/weapon_item.wep", palvo::WriteWeaponItems(weapons));
    Mount(std::move(files));
    palvo::ItemDatabase::Instance().LoadWeaponItems();
    effects::kit::Runtime::Instance().SetFactory(&lives);

    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    enemytest::ReserveHitPools(20);
    objects.Reserve<palvo::HitEffect>(16);
    objects.Reserve<battletest::TestPartyUnit>(4);
    objects.Reserve<battletest::TestEnemyUnit>(4);
    objects.Reserve<palvo::battle::BattleCamera>(1);
    palvo::battle::EnemyGeneralBullet::ReservePool();
    camera = Make<palvo::battle::BattleCamera>();
    palvo::battle::BattleState::Instance().SetCamera(camera);
    palvo::battle::BattleState::Instance().setBoardForTest(&board);
}

void CharaTest::TearDown() {
    // Shots and units let their effects go while the effect manager still lives.
    kovolib::ObjectManager::Instance().ClearScene();
    palvo::battle::BattleState::Instance().setBoardForTest(nullptr);
    for (const auto& [id, plan] : AllTestMotions()) palvo::CharaFileTable::Instance().Get(id).battleMotionFile.clear();
    palvo::ItemDatabase::Instance().Release();
    BattleTest::TearDown();
}

void CharaTest::ClearObjects() {
    kovolib::ObjectManager::Instance().RemoveAll();
    kovolib::CollisionList::Instance().Reset();
    camera = Make<palvo::battle::BattleCamera>();
    palvo::battle::BattleState::Instance().SetCamera(camera);
}

void CharaTest::Frame() {
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.Update();
    objects.Draw();
    objects.DrawPostPass();
    kovolib::CollisionList::Instance().Update();
}

void CharaTest::Place(BattleUnit* unit, const palvo::StatusRecord& record, bool party, int32_t slot) {
    unit->SetData(record, palvo::CharacterData());
    unit->SetHome(party ? palvo::battle::PartyHome(slot) : palvo::battle::EnemyHome(slot));
    if (party) {
        board.SetPartyUnit(slot, unit);
    } else {
        board.SetEnemy(slot, unit);
    }
}

battletest::TestUnit* CharaTest::MakeStandIn(bool party, int32_t slot, int32_t hp) {
    battletest::TestUnit* unit = party ? static_cast<battletest::TestUnit*>(Make<battletest::TestPartyUnit>())
                                       : static_cast<battletest::TestUnit*>(Make<battletest::TestEnemyUnit>());
    if (!unit) return nullptr;
    Place(unit, battletest::FightingRecord(party ? palvo::chara::ORLEN + slot : palvo::chara::FAIRY, hp), party, slot);
    // A body to aim at and reach: the party tests' sprite, 64 x 96.
    const playertest::TestMotions& motions = playertest::Motions();
    unit->SetMotionTable(motions.records, palvo::kBattleMotionCount, motions.frames.data());
    return unit;
}

}  // namespace charatest
