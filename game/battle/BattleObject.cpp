// The battle controller's set-up, its object slots, the cursor and caption, and the helpers its states share.
// The states themselves are in BattlePartyStates.cpp (the party's side, the menu, victory and escape) and
// BattleEnemyStates.cpp (the enemy phase, the dodge, the turn's return and game over).
#include "game/battle/BattleObject.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "engine/base/SystemLog.h"
#include "engine/render/Model.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/ObjectConstants.h"
#include "engine/scene/ObjectManager.h"
#include "game/Buttons.h"
#include "game/SystemHub.h"
#include "game/battle/BattleCamera.h"
#include "game/battle/BattleClassTable.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/enemy/DropPiece.h"
#include "game/battle/enemy/Treasure.h"
#include "game/battle/interface/AbnormalStatusMassage.h"
#include "game/battle/interface/AttackCounter.h"
#include "game/battle/interface/DamageDraw.h"
#include "game/battle/interface/HitCountDraw.h"
#include "game/battle/interface/HpMeter.h"
#include "game/battle/interface/MenuObject.h"
#include "game/battle/interface/PlayerStatus.h"
#include "game/battle/interface/ResultObject.h"
#include "game/battle/interface/ScoreDraw.h"
#include "game/battle/interface/SpellBonus.h"
#include "game/battle/interface/SpellCardInput.h"
#include "game/battle/interface/SpellMeter.h"
#include "game/battle/interface/TotalDamageDraw.h"
#include "game/data/CharaId.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "game/object/EffectLauncher.h"
#include "game/object/Fade.h"
#include "game/object/HitStopWatcher.h"
#include "game/object/OriginalEffect.h"
#include "game/object/ShimmerEffect.h"
#include "game/widget/ExitMenuObject.h"
#include "game/widget/GraphicsRegistry.h"
#include "game/widget/InstantMessage.h"
#include "game/widget/NumberFont.h"
#include "game/widget/WidgetDraw.h"

namespace palvo::battle {
namespace {

// An enemy below this CHARA_ID takes part: the party cannot escape.
constexpr CHARA_ID kEscapeForbiddingIds = 20;
constexpr float kCursorHalf = 32.0f;

// The target cursor: its picture and a screen rectangle of 64 x 64 pixels around the origin, moved onto the
// cursor point when drawn. Class-wide, held between the pool's load and release hooks.
struct CursorPicture {
    // 0 means no picture: ReleaseResources gives back only an id above 0.
    kovolib::TEX_ID texture = 0;
    kovolib::ModelRect* rect = nullptr;
};
// A function-local static, built at the first call and shared by every BattleObject, because the
// load and release hooks are static and have no object to keep it in.
CursorPicture& Cursor() {
    static CursorPicture cursor;
    return cursor;
}

kovolib::SystemLog& Log() { return kovolib::SystemLog::Instance(); }

}  // namespace

void BattleObject::LoadResources() {
    CursorPicture& cursor = Cursor();
    cursor.texture = kovolib::TextureManager::Instance().Load("data/game/interface/cursor_01.bmp");
    // The null test keeps an existing rectangle, so a repeated load sets its corners again instead
    // of allocating a second one.
    if (!cursor.rect) cursor.rect = new kovolib::ModelRect();
    if (cursor.rect)
        cursor.rect->SetRect(-kCursorHalf, kCursorHalf, -kCursorHalf, kCursorHalf, 0.0f, 1.0f, 0.0f, 1.0f,
                             0xFFFFFFFFu);
    // The pool is reserved through a function entry of the class table, which may be unset; it is
    // tested before the call for that reason.
    if (auto reserve = BattleClassTable::Instance().reserveSharedShotPools) reserve();
}

void BattleObject::ReleaseResources() {
    CursorPicture& cursor = Cursor();
    delete cursor.rect;
    // Draw returns early on a null rectangle, and LoadResources allocates again only when it finds
    // one, so the pointer must not outlive the delete.
    cursor.rect = nullptr;
    if (cursor.texture > 0) kovolib::TextureManager::Instance().Release(cursor.texture);
    cursor.texture = 0;
}

// The order matters. Each party and enemy slot is filled first, then the portraits' pool is
// reserved, the cursor placed, and only then is the controller registered in BattleState. A return
// through GiveUp in either slot loop leaves units_ partly null and the rest of the set-up undone;
// LeaveBattle, the state entered then, reads only the fade and leaving_, so it can run on such a
// half-built battle.
void BattleObject::Init() {
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    BattleClassTable& classes = BattleClassTable::Instance();
    PartyData& party = PartyData::Instance();
    PlayerState& player = PlayerState::Instance();
    GraphicsRegistry& portraits = GraphicsRegistry::Instance();

    // A pooled object: everything of the last battle goes.
    hitRadius_ = 32.0f;
    position_.Clear();
    frame_ = 0;
    actingEnemy_ = 0;
    targetedMember_ = 0;
    for (BattleUnit*& unit : units_) unit = nullptr;
    for (auto& panel : statusPanels_) panel.Reset();
    field_.Reset();
    menu_.Reset();
    result_.Reset();
    for (auto& fallen : fallenEnemies_) fallen.Reset();
    caster_ = 0;
    target_ = 0;
    spellKind_ = 0;
    escapeForbidden_ = false;
    // Counts the party turns begun: BeginPartyTurn raises it, and EscapeRoll takes the value 1 as
    // the first turn, when a surprise attack makes escape certain.
    phaseCount_ = 0;
    leaving_ = false;
    for (int32_t& window : attackWindows_) window = 0;

    // Old requests are dropped before the two slot loops queue new ones; ReservePool follows once
    // both loops have run, when the set of portraits is complete.
    portraits.ClearPending();
    objects.Reserve<HitStopWatcher>(10);
    objects.Reserve<NumberFont>(200);
    if (classes.reservePartySlotPools) classes.reservePartySlotPools();
    objects.Reserve<PlayerStatus>(kPartySlots);
    EffectLauncher::Instance().LoadMeshes();

    for (int32_t i = 0; i < kPartySlots; ++i) {
        BattleUnit* unit = party.SpawnPartyUnit(i, true);
        if (!unit) {
            Log().Printf("###Error::BattleObject::Init party slot %d has no unit; its placeholder stands in",
                         static_cast<int>(i));
            unit = party.SpawnDummyPlayer(nullptr, i);
        }
        if (!unit) return GiveUp("party slot has no placeholder", i);
        units_[i] = unit;
        // The unit is already in units_ here. AttachPanel below needs that, since it fetches the
        // unit from the table by slot.
        unit->SetHome(PartyHome(i));
        if (!unit->IsEmptySlot()) portraits.AddPending(unit->GetStatusRecord().charaId);
        unit->UpdatePinch();
        if (!unit->IsEmptySlot()) AttachPanel(i);
    }

    if (classes.reserveEnemySlotPools) classes.reserveEnemySlotPools();
    for (int32_t j = 0; j < kEnemySlots; ++j) {
        // Id and level are copied out before SetEnemy empties the stored slot further down. The
        // level is used again if the placeholder has to be spawned.
        const CHARA_ID id = player.GetEnemyId(j);
        const int32_t level = player.GetEnemyLevel(j);
        BattleUnit* enemy = party.SpawnEnemy(id, level);
        // A refused ENEMY_NONE is not tried again, as the second request would be the same one; it
        // falls through to GiveUp.
        if (!enemy && id != chara::ENEMY_NONE) {
            Log().Printf("###Error::BattleObject::Init enemy slot %d: CHARA_ID %d refused; the placeholder stands in",
                         static_cast<int>(j), static_cast<int>(id));
            enemy = party.SpawnEnemy(chara::ENEMY_NONE, level);
        }
        if (!enemy) return GiveUp("enemy slot has no placeholder", j);
        units_[kPartySlots + j] = enemy;
        player.SetEnemy(chara::ENEMY_NONE, 0, j);  // the slot is empty again for the next battle
        StatusRecord& record = enemy->GetStatusRecord();
        if (enemy->IsEmptySlot()) {
            record.level = 0;
        } else if (record.charaId < kEscapeForbiddingIds) {
            portraits.AddPending(record.charaId);
            escapeForbidden_ = true;
        }
        enemy->UpdatePinch();
    }

    portraits.ReservePool();
    for (int32_t j = 0; j < kEnemySlots; ++j) GetEnemy(j)->SetHome(EnemyHome(j));

    // The target is still slot 0, which may hold only a placeholder. BeginPartyTurn steps to the
    // first filled slot and places the cursor again before it is drawn.
    SetCursor();

    BattleState& state = BattleState::Instance();
    state.Reset();
    // Registered only now that both halves of units_ are filled, so that whoever finds the
    // controller through BattleState never meets a null unit.
    state.SetBattleObject(this);
    state.SetHitCount(0);
    state.SetSpellGauge(0);

    // Here and below, a type's pool is reserved before the first object of that type is created
    // from it.
    objects.Reserve<BattleCamera>(1);
    state.SetCamera(objects.Create<BattleCamera>(nullptr));

    field_ = CreateBattleField(player.GetMapNo());

    objects.Reserve<ExitMenuObject>(1);
    // Update opens the exit menu only while this handle is not alive, so it has to start empty
    // like the handles reset above.
    exitMenu_.Reset();
    objects.Reserve<DamageDraw>(50);
    objects.Reserve<TotalDamageDraw>(TotalDamageDraw::kPoolCapacity);
    objects.Reserve<PointPiece>(200);
    objects.Reserve<PowerPiece>(200);
    objects.Reserve<Treasure>(5);
    objects.Reserve<MenuObject>(1);
    objects.Reserve<ResultObject>(1);
    objects.Reserve<InstantMessage>(2);
    objects.Reserve<SpellBonus>(1);
    objects.Reserve<SpellCardInput>(1);
    objects.Create<SpellCardInput>(nullptr);
    objects.Reserve<AbnormalStatusMassage>(8);
    objects.Reserve<HitCountDraw>(1);
    state.SetHitCountDraw(objects.Create<HitCountDraw>(nullptr));
    objects.Reserve<ScoreDraw>(1);
    objects.Create<ScoreDraw>(nullptr);
    objects.Reserve<AttackCounter>(1);
    objects.Create<AttackCounter>(nullptr);
    objects.Reserve<HpMeter>(1);
    state.SetHpMeter(objects.Create<HpMeter>(nullptr));

    // A card index of 0 or more marks a member with a spell card, and one holder in the party is
    // enough for the meter. Otherwise the meter is set to null explicitly.
    bool cardHolder = false;
    for (int32_t i = 0; i < kPartySlots; ++i) cardHolder = cardHolder || GetPartyUnit(i)->GetSpellCardIndex() >= 0;
    if (cardHolder) {
        objects.Reserve<SpellMeter>(1);
        state.SetSpellMeter(objects.Create<SpellMeter>(nullptr));
    } else {
        state.SetSpellMeter(nullptr);
    }

    objects.Reserve<OriginalEffect>(100);
    objects.Reserve<ShimmerEffect>(1);

    EnterState(State::Start);

    // Only the facing and the stored type are settled here; Start picks the side that moves first.
    // It sends both the ambush and the enemies-first encounter to the enemy phase, so a vigilant
    // member does not win the party the first turn: the party just keeps its facing, and later
    // readers no longer see an ambush.
    const int32_t encounter = player.GetEncounterType();
    if (encounter == kEncounterSurprise) {
        for (int32_t j = 0; j < kEnemySlots; ++j) GetEnemy(j)->SetFacingLeft(true);
    } else if (encounter == kEncounterAmbush) {
        bool vigilant = false;
        for (int32_t i = 0; i < kPartySlots; ++i)
            vigilant = vigilant || GetPartyUnit(i)->GetStatusRecord().GetBonus(kBonusVigilance) > 0.0f;
        // A vigilant member turns the ambush into the enemies simply acting first; written back, so that every
        // later reading of the encounter (the ambush's extra damage) agrees.
        if (vigilant) {
            player.SetEncounterType(kEncounterEnemyFirst);
        } else {
            for (int32_t i = 0; i < kPartySlots; ++i) GetPartyUnit(i)->SetFacingLeft(false);
        }
    }

    SystemHub& hub = SystemHub::Instance();
    hub.PlayBattleBgm(30, 0);
    // Both settings are left untouched on a low-spec set-up. OnRemove turns both passes off
    // without asking, which fits either case.
    if (hub.GetLowSpec() == 0) {
        kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
        renderer.SetShadowMapEnabled(false);
        renderer.SetBrightnessEnabled(true);
    }
    AddFlags(kovolib::kFlagPostPass);
}

// The counterpart of Init: it lets go of the meshes from LoadMeshes and the portraits queued as
// pending.
void BattleObject::OnRemove() {
    EffectLauncher::Instance().ReleaseMeshes();
    GraphicsRegistry::Instance().RemovePending();
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    renderer.SetShadowMapEnabled(false);
    renderer.SetBrightnessEnabled(false);
}

void BattleObject::Update() {
    // EnterState restarts the count and it rises before the state runs, so a state sees 1 in its
    // first frame. SpellPrelude, which waits for frame_ > kSpellPreludeFrames, therefore runs that
    // many frames plus one. SpellRunning sets a negative count after EnterState to lengthen that
    // wait.
    ++frame_;
    // The state runs before the escape test, so a menu it has just created already counts: with
    // start and escape pressed together in the party turn, the battle menu opens and the exit menu
    // does not.
    RunPhase();
    // The exit menu pauses the battle itself; its pool holds one, so no second is asked for while it is open.
    // The battle menu and the result screen share its update key and so are not paused under it: both would
    // take the presses meant for the exit menu, so escape waits until they have closed.
    if (ButtonPressed(kButtonEscape) && !exitMenu_.IsAlive() && !menu_.IsAlive() && !result_.IsAlive())
        exitMenu_ = kovolib::ObjectManager::Instance().Create<ExitMenuObject>(nullptr);
}

void BattleObject::Draw() {
    if (state_ != State::PartyTurn) return;
    const CursorPicture& cursor = Cursor();
    if (!cursor.rect) return;
    SetWidgetTexture(cursor.texture);
    cursor.rect->Transform(kovolib::MatrixTranslation(position_.x, position_.y, 0.0f));
    kovolib::RenderManager::Instance().DrawModel(cursor.rect);
}

// The point is taken once and does not follow target_ by itself: whoever changes the target calls
// this afterwards, as BeginPartyTurn, PartyTurn and ResolvePartyAction do following StepTarget.
void BattleObject::SetCursor() { position_ = CursorPointOver(*TargetEnemy()); }

void BattleObject::ShowTargetCaption() {
    const BattleUnit* enemy = TargetEnemy();
    // The name field may lack its terminator in damaged data: it is read within its size.
    const char* name = enemy->GetCharacterData().name;
    const std::string shown(name, strnlen(name, kCharaNameSize));
    // The 32 extra bytes cover the fixed text and the number: "  Level " takes 8, the longest
    // int32 with its sign 11 and the terminator 1, 20 in all. A name that fills its whole field
    // still fits.
    char text[kCharaNameSize + 32];
    std::snprintf(text, sizeof(text), "%s  Level %d", shown.c_str(),
                  static_cast<int>(enemy->GetStatusRecord().level));
    if (InstantMessage* caption = SystemHub::Instance().SetCaption(text))
        caption->SetDisplayFrames(kTargetCaptionFrames);
}

void BattleObject::EnterState(State s) {
    using Phase = void (BattleObject::*)();
    // In the order of the State enumeration.
    static constexpr Phase kPhases[] = {
        &BattleObject::Start,          &BattleObject::BeginPartyTurn,        &BattleObject::PartyTurn,
        &BattleObject::AttackWindow,   &BattleObject::SpellPrelude,          &BattleObject::SpellSelect,
        &BattleObject::SpellRunning,   &BattleObject::EndSpellPhase,         &BattleObject::ResolvePartyAction,
        &BattleObject::BattleMenu,     &BattleObject::WaitPartyIdleForEnemy, &BattleObject::BeginEnemyPhase,
        &BattleObject::EnemyPhase,     &BattleObject::WaitEnemyAttack,       &BattleObject::WaitDodgeReady,
        &BattleObject::Dodge,          &BattleObject::EndEnemySpell,         &BattleObject::ResolveEnemyAction,
        &BattleObject::WaitPartyIdleForTurn, &BattleObject::Victory,         &BattleObject::LeaveBattle,
        &BattleObject::EscapeFade,     &BattleObject::GameOver,              &BattleObject::Halt,
    };
    // This catches a missing or surplus phase but not two in the wrong order. The state id is the
    // index into the table, so a new state must take the same place in both lists.
    static_assert(std::size(kPhases) == static_cast<size_t>(State::Halt) + 1, "one phase per state");
    state_ = s;
    SetPhase(kPhases[static_cast<int32_t>(s)]);
}

// Callers must return at once, since the slot they were filling has no usable unit. The party's
// records are not written back on this way out: LeaveBattle only asks for the field scene.
void BattleObject::GiveUp(const char* why, int32_t slot) {
    Log().Printf("###Error::BattleObject %s (slot %d); the battle is left", why, static_cast<int>(slot));
    BattleState& state = BattleState::Instance();
    // During Init's slot loops the controller is not registered yet, and an entry that is not its
    // own is left alone.
    if (state.GetBattleObject() == this) state.SetBattleObject(nullptr);
    EnterState(State::LeaveBattle);
}

// A refused fade is stored as null all the same; IsFadeDone counts null as finished, so the ending
// goes on without a cover instead of waiting for ever.
void BattleObject::StartFade(int32_t mode, int32_t frames) {
    Fade* fade = kovolib::ObjectManager::Instance().Create<Fade>(nullptr);
    if (fade) fade->Start(mode, frames);
    // The ending waits on this fade, not on the scene's first one (long finished by now): without it the
    // scene would cut away before the screen is covered.
    SetFade(fade);
}

bool BattleObject::IsFadeDone() const {
    const Fade* fade = GetFade();
    return !fade || fade->IsFinished();
}

// Victory writes back every slot, so the unit standing in a fallen member's place returns its
// record too; an escape skips the empty slots.
void BattleObject::RecordsBack(bool allSlots) {
    PartyData& party = PartyData::Instance();
    for (int32_t i = 0; i < kPartySlots; ++i) {
        BattleUnit* unit = GetPartyUnit(i);
        if (!allSlots && unit->IsEmptySlot()) continue;
        // Cleared before the record is stored, so that statuses gained in the battle do not follow
        // the member to the field.
        unit->ClearBattleStatuses();
        const StatusRecord& record = unit->GetStatusRecord();
        // The id selects the entry in the party store, so only 0 to kCharaCount - 1 may pass. A
        // bad one costs that slot its update and the loop goes on.
        if (record.charaId < 0 || record.charaId >= kCharaCount) {
            Log().Printf("###Error::BattleObject::RecordsBack CHARA_ID %d", static_cast<int>(record.charaId));
            continue;
        }
        party.SetStatusRecord(record.charaId, record);
    }
}

// The placeholder is spawned before the table changes, so a refusal leaves the old enemy in its
// slot rather than a null.
bool BattleObject::ReplaceEnemy(int32_t slot) {
    const int32_t level = GetEnemy(slot)->GetStatusRecord().level;
    BattleUnit* placeholder = PartyData::Instance().SpawnEnemy(chara::ENEMY_NONE, level);
    if (!placeholder) {
        GiveUp("the enemy placeholder was refused", slot);
        return false;
    }
    // Must precede the overwrite below: the slot is the controller's way to the old enemy, and
    // without this handle ResolvePartyAction could declare the victory before the defeat has paid
    // its rewards.
    fallenEnemies_[slot] = kovolib::ObjectHandle<BattleUnit>(GetEnemy(slot));
    units_[kPartySlots + slot] = placeholder;
    return true;
}

bool BattleObject::FallenEnemyFading() const {
    // A real enemy kills itself when its defeat has paid; a unit whose defeat stops at the end of the fade stays.
    for (const kovolib::ObjectHandle<BattleUnit>& h : fallenEnemies_)
        if (h.IsAlive() && h.Get()->IsInState(&BattleUnit::StateDefeat) && !h.Get()->IsDefeatFinished()) return true;
    return false;
}

// Unlike a fallen enemy, the member is killed at once and no handle is kept. The unit is still
// passed to SpawnDummyPlayer after Kill, so this relies on Kill leaving the object readable for
// the rest of the call.
bool BattleObject::ReplaceFallenMember(int32_t slot) {
    BattleUnit* fallen = GetPartyUnit(slot);
    fallen->Kill();
    if (PlayerStatus* panel = statusPanels_[slot].Get()) panel->Kill();
    statusPanels_[slot].Reset();
    BattleUnit* placeholder = PartyData::Instance().SpawnDummyPlayer(fallen, slot);
    if (!placeholder) {
        GiveUp("the party placeholder was refused", slot);
        return false;
    }
    units_[slot] = placeholder;
    return true;
}

// The slot's unit must already be in units_. A refused panel leaves an empty handle, and the
// battle runs without it.
void BattleObject::AttachPanel(int32_t slot) {
    PlayerStatus* panel = kovolib::ObjectManager::Instance().Create<PlayerStatus>(nullptr);
    if (panel) panel->Attach(GetPartyUnit(slot), StatusPanelPosition(slot));
    statusPanels_[slot] = panel;
}

// With target 3, `always` set, slot 0 empty and slot 1 filled, t starts at (3 + 1) % 4 = 0, is
// refused there and stops at 1. If only the current target 2 is filled, the tries go 3, 0, 1, 2:
// the target stays and the result is still true.
bool BattleObject::StepTarget(bool always) {
    int32_t t = target_;
    if (always) t = (t + 1) % kEnemySlots;
    for (int32_t tries = 0; tries < kEnemySlots; ++tries, t = (t + 1) % kEnemySlots) {
        if (!GetEnemy(t)->IsEmptySlot()) {
            target_ = t;
            return true;
        }
    }
    return false;
}

void BattleObject::FrameAttack(int32_t member) {
    BattleCamera* camera = Camera();
    if (!camera) return;
    BattleUnit* unit = GetPartyUnit(member);
    if (unit->GetStatusRecord().attackType == kAttacker) {
        camera->Focus(TargetEnemy(), 30);
    } else {
        camera->FrameBoth(TargetEnemy(), unit, 30);
    }
}

// Slot fillers are asked as well, so a placeholder has to rest in StateIdle; otherwise the states
// that wait on this would never move on.
bool BattleObject::PartyIdle() const {
    for (int32_t i = 0; i < kPartySlots; ++i)
        if (!GetPartyUnit(i)->IsInState(&BattleUnit::StateIdle)) return false;
    return true;
}

// A fallen enemy has already left the table, so its defeat does not hold this back;
// FallenEnemyFading answers for it.
bool BattleObject::EnemiesIdle() const {
    for (int32_t j = 0; j < kEnemySlots; ++j)
        if (!GetEnemy(j)->IsInState(&BattleUnit::StateIdle)) return false;
    return true;
}

BattleCamera* BattleObject::Camera() const { return BattleState::Instance().GetCamera(); }

void BattleObject::SetMeterMode(int32_t mode, float offset) {
    if (HpMeter* meter = BattleState::Instance().GetHpMeter()) meter->SetMode(mode, offset);
}

void BattleObject::SetMeterUnit(BattleUnit* unit) {
    if (HpMeter* meter = BattleState::Instance().GetHpMeter()) meter->SetUnit(unit);
}

bool BattleObject::IsMeterMode(int32_t mode) const {
    const HpMeter* meter = BattleState::Instance().GetHpMeter();
    // BeginPartyTurn returns until the meter is shown, so a missing meter has to answer true or
    // the party's turn would never open.
    return !meter || meter->GetMode() == mode;
}

void BattleObject::ClearCaption() { SystemHub::Instance().SetCaption(""); }

bool BattleObject::CameraIdle() const {
    const BattleCamera* camera = Camera();
    // ResolvePartyAction waits for this, so a missing camera must not look busy.
    return !camera || camera->IsIdle();
}

void BattleObject::SetTargetedMember(int32_t slot) {
    // Any value outside the range becomes 0 and is not clamped to the nearest slot: -1 and 7 both
    // give slot 0.
    if (slot < 0 || slot >= kPartySlots) {
        Log().Printf("###Error::BattleObject acting enemy chose party slot %d; slot 0 is taken", static_cast<int>(slot));
        slot = 0;
    }
    targetedMember_ = slot;
}

// Waits for the scene's opening fade, then chooses the first side. Normal and surprise encounters
// open with the party, any other type with the enemies.
void BattleObject::Start() {
    if (!IsFadeDone()) return;
    const int32_t encounter = PlayerState::Instance().GetEncounterType();
    if (encounter == kEncounterNormal || encounter == kEncounterSurprise) {
        EnterState(State::BeginPartyTurn);
        // BeginPartyTurn does nothing until the meter reports kShown, so this request is what lets
        // the first party turn open.
        SetMeterMode(HpMeter::kSlideIn, 0.0f);
    } else {
        EnterState(State::BeginEnemyPhase);
        SetMeterMode(HpMeter::kSlideOut, 0.0f);
    }
}

}  // namespace palvo::battle
