/*
 * Drives whole battles on the running game from scripted or recorded input and gathers what
 * happened into a ReplayRun. Play and Record share Run and differ only in where each frame's held
 * input comes from. Run has Begin reset the game data and request the battle scene, then for each
 * frame ticks the game, hashes it and counts its features, until the battle scene is left, the
 * game stops or the frame limit is reached. Begin installs a class registration hook that Run
 * removes at the end, and the two communicate with that hook through one static archive path.
 */
#include "tests/game/replay/BattleReplayer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "engine/assets/ArchiveManager.h"
#include "engine/base/Random.h"
#include "engine/base/SystemLog.h"
#include "engine/scene/ObjectManager.h"
#include "engine/scene/SceneManager.h"
#include "game/SystemConfig.h"
#include "game/action/ActionObject.h"
#include "game/battle/BattleClassTable.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleObject.h"
#include "game/battle/BattleScene.h"
#include "game/battle/BattleState.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/chara/BrissShot1Laser.h"
#include "game/battle/chara/PimbaShot2Bullet.h"
#include "game/battle/chara/SkarvelBit.h"
#include "game/battle/interface/BattleItemList.h"
#include "game/battle/party/Player.h"
#include "game/data/GameFlags.h"
#include "game/data/Inventory.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "game/object/GameObjectKeys.h"
#include "tools/content/CharacterTable.h"
#include "tests/game/GameTestSupport.h"

namespace replaytest {
namespace {

// Each Step moves the clock by this fixed amount, so 50 frames make one second on it, however long
// they take to compute.
constexpr uint32_t kFrameMs = 20;

// The keyboard key the game's fixed bindings give the logical button (mode 0), or the stick axis's negative
// (mode 1) or positive (mode 2) side; 0 for none.
uint8_t FixedKey(int32_t id, int32_t mode) {
    for (const kovolib::KeyAssign& k : palvo::SystemConfig::kFixedTable)
        if (k.id == id && k.mode == mode && k.source == 0) return static_cast<uint8_t>(k.code);
    // Callers test for 0 before pressing, so a button without a keyboard binding is passed over.
    return 0;
}

// 64-bit FNV-1a: each byte is xored in before the multiplication, so the order of the values
// counts as well as the values.
class Hash {
public:
    void Add(const void* data, size_t n) {
        const auto* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < n; ++i) value_ = (value_ ^ p[i]) * 0x100000001B3ull;
    }
    template <class T>
    void Add(const T& v) {
        // Takes the raw bytes of the value: a type with padding or pointers could make two equal
        // runs differ, so pass only plain values.
        Add(&v, sizeof v);
    }
    uint64_t value() const { return value_; }

private:
    uint64_t value_ = 0xCBF29CE484222325ull;
};

// The archive of the place the battle is fought in, loaded as the battle scene starts (before its stage).
std::string& PlaceArchive() {
    // Written by Begin and read by RegisterWithPlaceArchive, which takes no arguments. Empty means
    // the place has no archive to load.
    static std::string path;
    return path;
}

// Runs in place of the battle's own class registration. The slot is emptied before the place's
// archive goes in; a failed load is logged and the classes are still registered.
void RegisterWithPlaceArchive() {
    if (!PlaceArchive().empty()) {
        kovolib::ArchiveManager& archives = kovolib::ArchiveManager::Instance();
        archives.Unload(palvo::action::kFieldArchiveSlot);
        if (!archives.Load(PlaceArchive(), palvo::action::kFieldArchiveSlot))
            kovolib::SystemLog::Instance().Printf("BattleReplayer Error::%s did not load", PlaceArchive().c_str());
    }
    palvo::battle::RegisterBattleClasses();
}

// The live objects of class T that were not there the frame before (`seen` holds last frame's and is updated).
template <class T>
int32_t CountNew(std::unordered_set<const T*>* seen, bool (*counts)(const T&) = nullptr) {
    // Objects are told apart by address. The pointers in seen may belong to objects already gone,
    // so they are compared and never followed.
    std::unordered_set<const T*> now;
    int32_t fresh = 0;
    const kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    for (const kovolib::ObjectEntry* e = objects.Head().updateNext; e && e != &objects.Tail(); e = e->updateNext) {
        // An entry without an object gives null here too and is skipped like one of another class.
        const T* o = dynamic_cast<const T*>(e->object);
        if (!o || (counts && !counts(*o))) continue;
        now.insert(o);
        // With last frame's set {A, B} and B and C there now, this adds 1. An object that stops
        // passing the counts test and later passes again is counted again.
        fresh += !seen->count(o);
    }
    *seen = std::move(now);
    return fresh;
}

// What the run counts beyond the battle's state: the battle's features a replay is kept for.
class FeatureCounter {
public:
    // The counts that need the whole battle.
    void End(ReplayRun* run) const {
        // Keeps the attacks made after the first dodge and before the last. With 2 dodges in all
        // and attacks noted at 0, 1, 1 and 2, two count. The final number of dodges must be known,
        // so this runs after the last frame.
        for (int32_t d : attackDodges_) run->attacksBetweenCards += d > 0 && d < run->dodges;
    }
    void Frame(const palvo::battle::BattleObject* battle, ReplayRun* run) {
        using palvo::battle::BattleUnit;
        using State = palvo::battle::BattleObject::State;
        run->lasers += CountNew(&lasers_);
        run->tigers += CountNew(&tigers_);
        // Only tigers holding an enemy enter this set, so what is counted is the start of each
        // hold, not the frames it lasts.
        run->tigerHolds += CountNew<palvo::battle::PimbaShot2Bullet>(
            &holds_, [](const palvo::battle::PimbaShot2Bullet& t) { return t.IsHolding(); });
        // The count is not needed, only the refreshed set of bits that are not idle.
        CountNew<palvo::battle::SkarvelBit>(&busy_, [](const palvo::battle::SkarvelBit& b) { return !b.IsIdle(); });
        const bool bursting = !busy_.empty();
        // A burst begins when the bits go from all idle to at least one busy. Busy bits of 0, 2,
        // 3, 0, 1 over five frames make two bursts.
        run->bitBursts += bursting && !bursting_;
        bursting_ = bursting;
        if (!battle) return;
        const State now = battle->state();
        // Counts the entry into the state, not the frames spent in it, and notes how many cards
        // had been dodged by then for End.
        if (now == State::WaitEnemyAttack && state_ != State::WaitEnemyAttack) {
            ++run->enemyAttacks;
            attackDodges_.push_back(run->dodges);
        }
        state_ = now;
        for (int32_t slot = 0; slot < palvo::battle::kPartySlots; ++slot) {
            const auto* member = dynamic_cast<const palvo::battle::Player*>(battle->GetPartyUnit(slot));
            // Steps count from 0, so 2 is the third. The flag kept for each slot makes a step
            // lasting many frames count once.
            const bool third =
                member && member->IsInState(&BattleUnit::StateAttacking) && member->currentStep() == 2;
            run->thirdSteps += third && !third_[slot];
            third_[slot] = third;
        }
        if (const palvo::battle::BattleField* field = battle->GetBattleField()) {
            run->stage = true;
            // Overwritten every frame, so the run keeps the fog end of the last frame that had a
            // battle field.
            run->stageFogFar = field->GetEnvironment().fogFar;
            run->darkFrames += field->GetDarkeningLevel() == 1.0f;
            if (const kovolib::Object* front = field->GetFront())
                ++((front->GetFlags() & palvo::kGroupHide) ? run->frontHiddenFrames : run->frontFrames);
        }
    }

private:
    std::unordered_set<const palvo::battle::BrissShot1Laser*> lasers_;
    // Two sets for one class: being alive and holding an enemy are counted separately.
    std::unordered_set<const palvo::battle::PimbaShot2Bullet*> tigers_, holds_;
    std::unordered_set<const palvo::battle::SkarvelBit*> busy_;
    bool bursting_ = false;
    palvo::battle::BattleObject::State state_ = palvo::battle::BattleObject::State::Halt;
    bool third_[palvo::battle::kPartySlots] = {};
    std::vector<int32_t> attackDodges_;  // the cards dodged before each ordinary attack of the enemies
};

// Cuts its result at 255 characters; lists that can grow longer are joined from several calls.
std::string Format(const char* format, auto... args) {
    char line[256];
    std::snprintf(line, sizeof line, format, args...);
    return line;
}

}  // namespace

void BattleReplayer::Begin(const Replay& replay) {
    palvo::GameFlags::Instance().Reset();
    palvo::Inventory::Instance().NewGame();
    palvo::PartyData& party = palvo::PartyData::Instance();
    party.NewGame();
    // Empties every slot first, so that nobody but the replay's own fighters takes part.
    for (int32_t slot = 0; slot < palvo::kPartySlotCount; ++slot) party.SetPartySlot(slot, palvo::chara::SYSTEM);
    for (size_t slot = 0; slot < replay.party.size(); ++slot) {
        const ReplayFighter& m = replay.party[slot];
        party.SetPartySlot(static_cast<int32_t>(slot), m.id);
        party.LoadStatFile(m.id, m.level);
        palvo::StatusRecord& r = party.GetStatusRecord(m.id);
        // Fighters start with full hp and lives, taken from the record as it stands once the stat
        // file is loaded.
        r.hp = r.maxHp;
        r.lives = r.maxLives;
        r.powerGauge = m.power;
        r.experience = m.experience;
        // The marker values leave the weapon and the attack type as loading set them.
        if (m.weaponGrade != ReplayFighter::kStatFileWeapon)
            party.EquipWeapon(m.id, datatool::PartyWeaponId(m.id, m.weaponGrade));
        if (m.attackType != ReplayFighter::kOwnAttackType) r.attackType = m.attackType;
    }
    palvo::PlayerState& player = palvo::PlayerState::Instance();
    player.Reset();
    for (int32_t slot = 0; slot < palvo::battle::kEnemySlots; ++slot) {
        // Slots past the replay's list are cleared explicitly, so no enemy of an earlier battle
        // stays in them.
        const bool filled = slot < static_cast<int32_t>(replay.enemies.size());
        player.SetEnemy(filled ? replay.enemies[slot].id : palvo::chara::ENEMY_NONE,
                        filled ? replay.enemies[slot].level : 0, slot);
    }
    player.SetEncounterType(replay.encounter);
    player.SetMapNo(replay.map);
    // The field leaves its place's archive loaded for the battle, which draws its stage from it. The slot is the
    // one the title's archive leaves with the title, so the archive goes in as the battle scene starts.
    const char* archive = palvo::action::GetFieldArchivePath(replay.map);
    // A string cannot be built from a null path, so a place without an archive is kept as an empty
    // one.
    PlaceArchive() = archive ? archive : "";
    palvo::battle::Battle::setClassRegistrationForTest(&RegisterWithPlaceArchive);
    palvo::battle::BattleState::Instance().Reset();
    palvo::battle::BattleState::Instance().SetBattleBGEnvFile(replay.envFile.c_str());
    // The item list keeps its place for the program's whole run: a replay starts it where a new run does.
    palvo::battle::BattleItemList::resetPositionForTest();
    // The battle leads back to a field that no place's map script has described: a stand-in event check that
    // starts no event.
    gametest::DefineStandInEventCheck();
    // Seeded after all the setting up, so that random numbers drawn above cannot shift the
    // battle's sequence.
    kovolib::SeedAllRandom(replay.seed);
    kovolib::SceneManager::Instance().SetNextScene(palvo::kSceneBattle);
}

// Makes the keyboard match held exactly: all keys are let go first, so a button missing from held
// counts as released this frame. The result tells whether the game goes on.
bool BattleReplayer::Step(const HeldInput& held) {
    input_.ReleaseAllKeys();
    for (int32_t button : held.buttons)
        if (const uint8_t key = FixedKey(button, 0)) input_.SetKey(key, true);
    const int stick[2] = {held.stickX, held.stickY};
    // Axis 0 is x and 1 is y. A stickX of -1 looks up id 0 in mode 1, a stickY of 1 looks up id 1
    // in mode 2.
    for (int32_t axis = 0; axis < 2; ++axis)
        if (stick[axis] != 0)
            if (const uint8_t key = FixedKey(axis, stick[axis] < 0 ? 1 : 2)) input_.SetKey(key, true);
    clock_.Advance(kFrameMs);
    return game_.Tick();
}

// Walks the objects in update order, so the same objects updated in another order hash
// differently. Positions go in bit by bit: a difference in a float's last bit is enough to part
// two runs. No address is hashed, since addresses may change between runs.
uint64_t BattleReplayer::FrameHash() {
    Hash h;
    const kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    h.Add(objects.GetObjectCount());
    for (const kovolib::ObjectEntry* e = objects.Head().updateNext; e && e != &objects.Tail(); e = e->updateNext) {
        if (!e->object) continue;
        h.Add(e->object->GetKind());
        h.Add(e->object->GetPosition());
    }
    if (const palvo::battle::BattleObject* battle = palvo::battle::CurrentBattle()) {
        h.Add(battle->state());
        for (int32_t i = 0; i < palvo::battle::kUnitSlots; ++i)
            if (const palvo::battle::BattleUnit* unit = battle->GetUnits()[i]) {
                h.Add(unit->GetPosition());
                h.Add(unit->GetStatusRecord().hp);
            }
    }
    return h.value();
}

// These lines are stored in the replay file and compared as text, so changing their wording, order
// or rounding invalidates every recorded end until it is recorded again.
std::vector<std::string> BattleReplayer::EndState() {
    std::vector<std::string> lines;
    lines.push_back(Format("scene %d", kovolib::SceneManager::Instance().GetCurrentScene()));
    palvo::PartyData& party = palvo::PartyData::Instance();
    for (int32_t slot = 0; slot < palvo::kPartySlotCount; ++slot) {
        const palvo::CHARA_ID id = party.GetPartySlot(slot);
        // SYSTEM marks an empty slot, as Begin leaves it.
        if (id == palvo::chara::SYSTEM) continue;
        const palvo::StatusRecord& r = party.GetStatusRecord(id);
        lines.push_back(Format("member %s level %d exp %d hp %d/%d lives %d power %.2f", LabelOf(id), r.level,
                               r.experience, r.hp, r.maxHp, r.lives, static_cast<double>(r.powerGauge)));
    }
    const palvo::PlayerState& player = palvo::PlayerState::Instance();
    lines.push_back(Format("money %d jar %d points %d", player.GetMoney(), player.GetCoinJar(), player.GetPoints()));
    const palvo::Inventory& items = palvo::Inventory::Instance();
    std::string owned = "items";
    for (int32_t i = 0; i < items.GetOwnedListSize(); ++i) {
        const int32_t id = items.GetOwnedIdAt(i);
        owned += Format(" %d:%d", id, items.GetCount(id));
    }
    lines.push_back(owned);
    const palvo::GameFlags::Record& flags = palvo::GameFlags::Instance().record();
    std::string words = Format("flags %x %x", flags.bossClear, flags.mapRelease);
    for (uint32_t w : flags.eventWords) words += Format(" %x", w);
    lines.push_back(words);
    return lines;
}

Tally BattleReplayer::Count() {
    Tally t;
    palvo::PartyData& party = palvo::PartyData::Instance();
    for (int32_t slot = 0; slot < palvo::kPartySlotCount; ++slot)
        if (const palvo::CHARA_ID id = party.GetPartySlot(slot); id != palvo::chara::SYSTEM)
            t.levels += party.GetStatusRecord(id).level;
    // Purse and jar are added together, so moving coins from one to the other changes nothing.
    t.money = palvo::PlayerState::Instance().GetMoney() + palvo::PlayerState::Instance().GetCoinJar();
    t.items = OwnedItems();
    return t;
}

int32_t BattleReplayer::OwnedItems() {
    const palvo::Inventory& items = palvo::Inventory::Instance();
    int32_t n = 0;
    for (int32_t i = 0; i < items.GetOwnedListSize(); ++i) n += items.GetCount(items.GetOwnedIdAt(i));
    return n;
}

// Calls source once per frame, in order and before that frame's tick. A negative stopAt plays up
// to the replay's limit.
template <class Source>
ReplayRun BattleReplayer::Run(const Replay& replay, int32_t stopAt, Source&& source) {
    ReplayRun run;
    Begin(replay);
    run.start = Count();
    using State = palvo::battle::BattleObject::State;
    State before = State::Halt;
    int32_t ownedBefore = run.start.items;
    // With a limit of 3000, a stopAt of 2040 ends at 2040, while -1 or 5000 ends at 3000.
    const int32_t last = stopAt >= 0 && stopAt < replay.limit ? stopAt : replay.limit;
    bool entered = false;
    FeatureCounter features;
    // Asked by the game between the frame's update and its draw: a frame that changed the scene or the battle's
    // state is shown, and every drawInterval-th frame besides.
    int32_t frame = 0;
    int32_t seenScene = kovolib::SceneManager::Instance().GetCurrentScene();
    // -1 stands for no battle, so the frames where the battle appears or goes away also count as a
    // change and are drawn.
    int32_t seenState = -1;
    // The gate refers to locals of this function and must be removed before it returns. During a
    // tick, frame is still the index of the frame being played.
    game_.setDrawGate([&] {
        const int32_t scene = kovolib::SceneManager::Instance().GetCurrentScene();
        const palvo::battle::BattleObject* battle = palvo::battle::CurrentBattle();
        const int32_t state = battle ? static_cast<int32_t>(battle->state()) : -1;
        // An interval of 0 or 1 draws everything and is tested before the remainder, so there is
        // no division by 0. An interval of 10 draws frames 0, 10, 20 and so on.
        const bool shown = scene != seenScene || state != seenState || replay.drawInterval <= 1 ||
                           frame % replay.drawInterval == 0;
        seenScene = scene;
        seenState = state;
        if (shown) run.drawnFrames.push_back(frame);
        return shown;
    });
    for (; frame < last && run.running; ++frame) {
        const HeldInput held = source(frame);
        AppendChange(&run.inputs, held);
        // When the tick reports the end of the game, this frame is still hashed and counted before
        // the loop stops.
        run.running = Step(held);
        run.frameHashes.push_back(FrameHash());
        features.Frame(palvo::battle::CurrentBattle(), &run);
        if (const palvo::battle::BattleObject* battle = palvo::battle::CurrentBattle()) {
            const State now = battle->state();
            // Compared with the state of the frame before, so a dodge lasting many frames counts
            // once.
            run.dodges += now == State::Dodge && before != State::Dodge;
            if (now == State::SpellRunning && before != State::SpellRunning) {
                ++run.spells;
                const palvo::CHARA_ID id = battle->GetPartyUnit(battle->caster())->GetStatusRecord().charaId;
                // Each caster is listed once, so the size of the list is the number of different
                // members who cast.
                if (std::find(run.casters.begin(), run.casters.end(), id) == run.casters.end())
                    run.casters.push_back(id);
            }
            before = now;
        }
        const int32_t owned = OwnedItems();
        // Only a fall counts as use: going from 5 to 4 adds 1, and a drop that takes 4 to 6 adds
        // nothing.
        run.itemsUsed += std::max(0, ownedBefore - owned);
        ownedBefore = owned;
        const uint32_t count = kovolib::ObjectManager::Instance().GetObjectCount();
        // Strictly greater, so the first frame to reach the highest count is the one kept.
        if (count > run.heaviestObjects) {
            run.heaviestObjects = count;
            run.heaviestFrame = frame;
        }
        const bool inBattle = kovolib::SceneManager::Instance().GetCurrentScene() == palvo::kSceneBattle;
        // Begin only requests the battle scene, so another scene counts as leaving only once the
        // battle has been seen. If the loop ends any other way, left is not set here.
        if (entered && !inBattle) {
            run.left = true;
            break;
        }
        entered = entered || inBattle;
    }
    // Both hooks are global to the game or refer to this call's locals, so they are removed before
    // the results are gathered.
    game_.setDrawGate(nullptr);
    palvo::battle::Battle::setClassRegistrationForTest(nullptr);
    features.End(&run);
    run.end = EndState();
    run.finish = Count();
    return run;
}

ReplayRun BattleReplayer::Play(const Replay& replay, int32_t stopAt) {
    return Run(replay, stopAt, [&](int32_t frame) { return replay.HeldAt(frame); });
}

// The policy is asked before each tick, so it decides from the game as the previous frame left it.
// The run's inputs and end are what a caller stores as the replay.
ReplayRun BattleReplayer::Record(const Replay& replay, ReplayPolicy& policy) {
    return Run(replay, -1, [&](int32_t frame) { return policy.Next(frame); });
}

}  // namespace replaytest
