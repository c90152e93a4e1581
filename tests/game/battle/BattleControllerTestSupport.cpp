/*
 * Drives the battle controller the way a player would, from a fake keyboard through the real input
 * manager. A test lays out party and enemies in the shared game records, then starts the
 * controller, and then advances it by frames that each poll the input before the scene updates.
 * The records and the input manager's place in the SystemHub are global state, so set-up and
 * tear-down put them back around each test. Records must be filled before the battle starts, and
 * the helpers that read the controller need a started battle.
 */
#include "tests/game/battle/BattleControllerTestSupport.h"

#include <string>
#include <utility>

#include "engine/base/Random.h"
#include "engine/scene/ObjectManager.h"
#include "game/Buttons.h"
#include "game/SystemHub.h"
#include "game/data/FixedText.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "game/object/Fade.h"
#include "platform/Keys.h"

namespace battletest {
namespace {

namespace key = platform::key;

// Logical button and key: the directions on the arrows, the party's four buttons on 1..4.
constexpr std::pair<int32_t, uint8_t> kButtonKeys[] = {
    {palvo::kButtonUp, key::Up},          {palvo::kButtonDown, key::Down},     {palvo::kButtonLeft, key::Left},
    {palvo::kButtonRight, key::Right},    {palvo::kButtonCharacter, key::Num1}, {palvo::kButtonCharacter + 1, key::Num2},
    {palvo::kButtonCharacter + 2, key::Num3}, {palvo::kButtonCharacter + 3, key::Num4},
    {palvo::kButtonDecide, key::Z},       {palvo::kButtonCancel, key::X},      {palvo::kButtonMenu, key::C},
    {palvo::kButtonStart, key::Return},   {palvo::kButtonSlow, key::LShift},   {palvo::kButtonEscape, key::Escape},
};
// The stick: axis 0 on J (left) and L (right), axis 1 on I (up) and K (down).
constexpr uint8_t kStickKeys[2][2] = {{key::J, key::L}, {key::I, key::K}};

uint8_t KeyOf(int32_t button) {
    for (const auto& [b, k] : kButtonKeys)
        if (b == button) return k;
    // The failure is not fatal: the test is marked failed, and the caller goes on with key 0.
    ADD_FAILURE() << "button " << button << " has no key";
    return 0;
}

}  // namespace

BattleInput::BattleInput() {
    // The fake backend goes in before the manager is initialized, so that the manager works on it
    // from the start.
    platform::SetInputBackend(&fake_);
    input_ = std::make_unique<kovolib::InputManager>();
    EXPECT_TRUE(input_->Initialize(nullptr, 30, 4, 1, 6, 1, 6));
    for (const auto& [button, code] : kButtonKeys) EXPECT_TRUE(input_->Bind({button, 0, 0, code}));
    for (int32_t axis = 0; axis < 2; ++axis) {
        // The second field tells the bindings apart: 0 is a button, 1 the negative end of an axis
        // and 2 the positive end, matching the two columns of kStickKeys.
        EXPECT_TRUE(input_->Bind({axis, 1, 0, kStickKeys[axis][0]}));
        EXPECT_TRUE(input_->Bind({axis, 2, 0, kStickKeys[axis][1]}));
    }
    palvo::SystemHub::Instance().SetInputManager(input_.get());
}

BattleInput::~BattleInput() {
    // Taken down in the reverse order of the constructor: the hub lets go of its raw pointer
    // before the manager dies, and the manager dies while the fake backend is still installed.
    palvo::SystemHub::Instance().SetInputManager(nullptr);
    input_.reset();
    platform::SetInputBackend(nullptr);
}

void BattleInput::Poll(std::initializer_list<int32_t> held, int stickX, int stickY) {
    // Starting from no keys at all makes the held list complete: a button left out is released
    // without the caller saying so.
    fake_.ReleaseAllKeys();
    for (int32_t button : held) fake_.SetKey(KeyOf(button), true);
    const int stick[2] = {stickX, stickY};
    for (int axis = 0; axis < 2; ++axis)
        if (stick[axis] != 0) fake_.SetKey(kStickKeys[axis][stick[axis] < 0 ? 0 : 1], true);
    input_->Update();
}

void ControllerTest::SetUp() {
    BattleTest::SetUp();
    NewCase();
    palvo::PartyData& party = palvo::PartyData::Instance();
    // PartyData outlives a test, so each id gets a blank record that still carries its own id, and
    // nothing from an earlier battle shows through.
    for (palvo::CHARA_ID id = 0; id < palvo::kCharaCount; ++id) {
        palvo::StatusRecord empty;
        empty.charaId = id;
        party.SetStatusRecord(id, empty);
        party.GetCharacterData(id) = palvo::CharacterData();
    }
    palvo::PlayerState::Instance().Reset();
}

void ControllerTest::NewCase() {
    kovolib::ObjectManager::Instance().ClearScene();
    // Reseeding gives each case of a table the same random sequence, whatever the cases before it
    // used up.
    kovolib::SeedAllRandom(1);
    InstallTestClasses();
    kovolib::ObjectManager::Instance().Reserve<palvo::Fade>(2);
    // The old controller went with the scene; Party, Enemy and the state form of RunUntil must
    // wait for the next StartBattle.
    battle_ = nullptr;
}

void ControllerTest::TearDown() {
    palvo::PlayerState::Instance().Reset();
    BattleTest::TearDown();
}

void ControllerTest::SetParty(std::initializer_list<Fighter> members) {
    palvo::PartyData& party = palvo::PartyData::Instance();
    int32_t slot = 0;
    for (const Fighter& m : members) {
        // An empty entry still uses up its slot, so a member listed third lands in slot 2 even if
        // the second is empty. Slots beyond the list are not touched.
        party.SetPartySlot(slot++, m.id);
        if (m.id == palvo::chara::SYSTEM) continue;
        palvo::StatusRecord record = FightingRecord(m.id, m.hp);
        record.level = m.level;
        party.SetStatusRecord(m.id, record);
        palvo::StoreFixedText(party.GetCharacterData(m.id).name, palvo::kCharaNameSize,
                              "Member " + std::to_string(m.id));
    }
}

void ControllerTest::SetEnemies(std::initializer_list<Fighter> enemies) {
    palvo::PartyData& party = palvo::PartyData::Instance();
    int32_t slot = 0;
    for (const Fighter& e : enemies) {
        palvo::PlayerState::Instance().SetEnemy(e.id, e.level, slot++);
        // The slot keeps the id as given, but such an id has no enemy record to fill, and one past
        // the end must not index the tables.
        if (e.id <= palvo::chara::ENEMY_NONE || e.id >= palvo::kCharaCount) continue;
        palvo::StatusRecord record = FightingRecord(e.id, e.hp);
        record.level = e.level;
        // Records are kept by id, not by slot: list one id twice, with 50 and then 80 HP, and its
        // single record ends with 80.
        party.SetStatusRecord(e.id, record);
        palvo::StoreFixedText(party.GetCharacterData(e.id).name, palvo::kCharaNameSize,
                              "Enemy " + std::to_string(e.id));
    }
}

BattleObject* ControllerTest::StartBattle(int32_t encounter, int32_t map) {
    palvo::PlayerState& player = palvo::PlayerState::Instance();
    // Encounter type and map are stored before Create, so the controller can read them from its
    // first moment.
    player.SetEncounterType(encounter);
    player.SetMapNo(map);
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.Reserve<BattleObject>(1);
    battle_ = objects.Create<BattleObject>(nullptr);
    EXPECT_NE(battle_, nullptr);
    return battle_;
}

bool ControllerTest::RunUntil(BattleObject::State state, int maxFrames) {
    return RunUntil([&] { return battle_->state() == state; }, maxFrames);
}

bool ControllerTest::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    // The condition is tested before each frame, so one that already holds costs no frame, and
    // once more after the last. A state entered and left within a single frame goes unnoticed.
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        Tick();
    }
    return condition();
}

BattleObject::State ControllerTest::Press(int32_t button) {
    // This poll runs no frame of the scene, so the controller advances by just one frame per
    // press.
    input_.Poll({});  // let go first, so that a press right after another of the same button counts
    Tick({button});
    return battle_->state();
}

}  // namespace battletest
