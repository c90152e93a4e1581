/*
 * Runs the touchable objects of a field area, from their shared meshes and pictures to what a hit
 * sets off. The shared resources must be loaded before objects are set up, because Setup and
 * SetKind copy a model id out of them. Init resets an object and lists it for collisions, so slot,
 * kind and contents are set after it. Gimmick boxes and obstacles are small state machines: OnHit
 * picks the next state and Update runs it until the object kills itself. Their screen-space hit
 * tests use the centre stored by the latest drawing pass, and results that must outlast the visit
 * go to MapData by slot.
 */
#include "game/action/FieldObjects.h"

#include <array>
#include <cmath>
#include <memory>

#include "effects/EffectPlayer.h"
#include "engine/base/SystemLog.h"
#include "engine/render/SxMesh.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/CollisionList.h"
#include "engine/scene/ObjectManager.h"
#include "game/SystemHub.h"
#include "game/action/EnemyUnit.h"
#include "game/data/ActionFieldState.h"
#include "game/data/Inventory.h"
#include "game/data/ItemBase.h"
#include "game/data/ItemDatabase.h"
#include "game/data/MapData.h"
#include "game/data/PlayerState.h"
#include "game/object/EffectLauncher.h"
#include "game/widget/InstantMessage.h"
#include "platform/Cp932.h"
#include "platform/RenderDevice.h"

namespace palvo::action {
namespace {

constexpr float kDegrees = 3.14159265f / 180.0f;
constexpr uint32_t kOwnEffectGroup = 250;
// Also played where a falling chandelier lands.
constexpr EFFECT_ID kEffectBarrelExplosion = 18;
constexpr EFFECT_ID kEffectBarrelBreak = 19;
constexpr int32_t kEnemyNone = 9;
constexpr uint32_t kOutOfCollisions = 0x1;

const char* const kGimmickMeshes[3] = {"data/game/object/taru.sx", "data/game/object/obj_tourou_01.sx",
                                       "data/game/object/obj_vrin_tubo_00.sx"};
const char* const kChandelierMesh = "data/game/object/obj_vrin_shanderia_00.sx";
const char* const kWispImages[4] = {
    "data/game/object/willowisp_idle_000.bmp", "data/game/object/willowisp_idle_001.bmp",
    "data/game/object/willowisp_idle_002.bmp", "data/game/object/willowisp_idle_003.bmp"};

// The model is created from the raw mesh pointer, so the mesh is kept here beside its id and both
// are given up together.
struct MeshModel {
    std::unique_ptr<kovolib::SxMesh> mesh;
    kovolib::MDL_ID model = kovolib::kNoModel;

    // A mesh that fails to load is logged and leaves kNoModel, which the drawing code tests before
    // using the id.
    void Load(const char* path) {
        mesh = std::make_unique<kovolib::SxMesh>(path);
        model = mesh->IsLoaded() ? kovolib::RenderManager::Instance().CreateModel3D(mesh.get()) : kovolib::kNoModel;
        if (model == kovolib::kNoModel) kovolib::SystemLog::Instance().Printf("FieldObjects Error::%s", path);
    }
    void Release() {
        mesh.reset();
        model = kovolib::kNoModel;
    }
};

std::array<MeshModel, 3>& GimmickMeshes() {
    static std::array<MeshModel, 3> meshes;
    return meshes;
}

struct ObstacleResources {
    MeshModel chandelier;
    kovolib::TEX_ID wisp[4] = {kovolib::kFailedTexture, kovolib::kFailedTexture, kovolib::kFailedTexture,
                               kovolib::kFailedTexture};
    kovolib::MDL_ID quad = kovolib::kNoModel;
};

ObstacleResources& ObstacleStatics() {
    static ObstacleResources resources;
    return resources;
}

// With frames at 0 the notice keeps its own display time, as for treasure boxes; gimmick boxes ask
// for 60.
void ShowNotice(const std::string& text, int32_t frames) {
    InstantMessage* notice = SystemHub::Instance().SetNotice(text);
    if (notice && frames > 0) notice->SetDisplayFrames(frames);
}

// The raise is applied in the object's own space: a point at y 50 with raise 30 is projected from
// y 80.
kovolib::Vec2 ProjectPoint(const kovolib::Vec3& p, float raise) {
    return kovolib::RenderManager::Instance().ProjectPerspective(kovolib::MatrixTranslation(p.x, p.y, p.z),
                                                                 kovolib::Vec3(0.0f, raise, 0.0f));
}

// Scaling comes before the move; the other way round the position would be scaled too, and a jar
// at x 20 would be drawn at x 200.
kovolib::Matrix ScaledAt(const kovolib::Vec3& scale, const kovolib::Vec3& at) {
    return kovolib::MatrixMultiply(kovolib::MatrixScaling(scale.x, scale.y, scale.z),
                                   kovolib::MatrixTranslation(at.x, at.y, at.z));
}

// A mesh drawn by its own effect (a mesh has no vertex array to draw), lit and shadowed like the walls, and
// hidden behind what stands in front of it.
void DrawMesh(kovolib::MDL_ID model) {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    platform::RenderDevice* device = renderer.GetDevice();
    if (!device) return;
    device->SetRenderState(platform::RS::ZEnable, 1);
    renderer.DrawModel3DReceiveShadow(model);
    device->SetRenderState(platform::RS::ZEnable, 0);
}

}  // namespace

// The first two texts take the item's name and the third a whole number, so the placeholders must
// keep matching the arguments given to FormatString.
const std::string& ItemTakenFormat() { return platform::Cp932("%sを入手"); }
const std::string& ItemFullFormat() { return platform::Cp932("%sはこれ以上持てない"); }
const std::string& MoneyTakenFormat() { return platform::Cp932("%d円を入手"); }

// False means either an unknown id, which shows no notice, or an item that could not be added,
// which shows the full text.
bool GiveItemWithNotice(int32_t itemId, int32_t noticeFrames) {
    const ItemBase* item = ItemDatabase::Instance().Find(itemId);
    if (!item) {
        // A script's item id that no table knows: nothing to give and no name to announce.
        kovolib::SystemLog::Instance().Printf("FieldObjects Error::item %d does not exist", itemId);
        return false;
    }
    const bool added = Inventory::Instance().Add(itemId, 1, 1);
    char text[kovolib::kFormatBufferSize];
    kovolib::FormatString(text, (added ? ItemTakenFormat() : ItemFullFormat()).c_str(), item->GetName());
    ShowNotice(text, noticeFrames);
    return added;
}

// ---- treasure box ----

void TreasureBox::LoadResources() { kovolib::EffectPlayer::Instance().Preload("eff_otakara_00"); }

// Slot and item are 0 until SetSlot and SetItem are called, so both must follow Init.
void TreasureBox::Init() {
    hitRadius_ = 6.0f;
    slot_ = 0;
    item_ = 0;
    effect_ = kovolib::EffectPlayer::Instance().Create("eff_otakara_00", kOwnEffectGroup);
    SetCollisionParams(0, kCollisionKeyBox);
    kovolib::CollisionList::Instance().Add(this);
    state_.Set(&TreasureBox::StateIdle);
}

// Init creates an effect for each use of the object, so it is destroyed here and the handle
// cleared before the object is used again.
void TreasureBox::OnRemove() {
    kovolib::EffectPlayer::Instance().Destroy(effect_);
    effect_.Reset();
}

void TreasureBox::Update() { state_.Invoke(this); }

// A touch only returns the box to its idle state; the item is given by Open.
void TreasureBox::OnHit(kovolib::Object*) { state_.Set(&TreasureBox::StateIdle); }

void TreasureBox::PlaceEffect(const kovolib::Vec3& position) {
    effect_.Translate(position);
    effect_.ApplyTransform();
}

void TreasureBox::Open() {
    GiveItemWithNotice(item_, 0);
    // Gone for good whether the item fitted or not.
    MapData::Instance().MarkTreasureOpened(slot_);
}

// ---- gimmick box ----

void GimmickBox::LoadResources() {
    for (int32_t i = 0; i < 3; ++i) GimmickMeshes()[static_cast<size_t>(i)].Load(kGimmickMeshes[i]);
}

void GimmickBox::ReleaseResources() {
    for (MeshModel& m : GimmickMeshes()) m.Release();
}

// The scale has to go back to 1 here because Setup changes it for jars only; a reused jar would
// otherwise leave a barrel ten times too large.
void GimmickBox::Init() {
    hitRadius_ = 32.0f;
    timer_ = 0;
    scale_.Set(1.0f, 1.0f, 1.0f);
    model_ = kovolib::kNoModel;
    slot_ = modelKind_ = mode_ = content_ = 0;
    SetCollisionParams(0, kCollisionKeyBox);
    kovolib::CollisionList::Instance().Add(this);
    state_.Set(&GimmickBox::StateIdle);
}

void GimmickBox::Setup(int32_t slot, int32_t modelKind, int32_t mode, int32_t content) {
    slot_ = slot;
    // A kind outside 0 to 2 becomes a barrel, which keeps the mesh index below in range: 5 turns
    // into 0.
    modelKind_ = modelKind >= kModelBarrel && modelKind <= kModelJar ? modelKind : kModelBarrel;
    mode_ = mode;
    content_ = content;
    model_ = GimmickMeshes()[static_cast<size_t>(modelKind_)].model;
    if (modelKind_ == kModelJar) scale_.Set(10.0f, 10.0f, 10.0f);
}

// True from the hit until the box is killed, the time in which its blast can reach obstacles.
bool GimmickBox::IsExploding() const { return mode_ == kGimmickExploding && IsBreaking(); }

// In screen units, with the larger y first: a centre of (300, 200) gives x 200 to 400 and y 270
// down to 70.
kovolib::Rect GimmickBox::GetSideRect() const {
    return {hitCentre_.x - 100.0f, hitCentre_.y + 70.0f, hitCentre_.x + 100.0f, hitCentre_.y - 130.0f};
}

// Taken from the world position, so unlike the side rectangle it does not depend on a drawing
// pass. A barrel at (100, 0) covers x 80 to 120 and y 60 down to 0.
kovolib::Rect GimmickBox::GetTopRect() const {
    const float x = position_.x, y = position_.y;
    switch (modelKind_) {
    case kModelLantern: return {x - 33.0f, y + 95.0f, x + 33.0f, y};
    case kModelJar: return {x - 10.0f, y + 47.0f, x + 10.0f, y};
    default: return {x - 20.0f, y + 60.0f, x + 20.0f, y};
    }
}

void GimmickBox::PreDraw() {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    if (!IsBreaking() && model_ != kovolib::kNoModel) {
        renderer.SetWorld3D(ScaledAt(scale_, position_));
        DrawMesh(model_);
    }
    // Updated even while the box is breaking and no longer drawn, since the explosion's hit test
    // still needs the centre.
    hitCentre_ = ProjectPoint(position_, 0.0f);
}

void GimmickBox::DrawShadow() {
    if (IsBreaking() || model_ == kovolib::kNoModel) return;
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    renderer.SetWorld3D(ScaledAt(scale_, position_));
    renderer.DrawShadowCaster3D(model_);
}

// Both rectangles are in screen units: the box's centre comes from PreDraw, the obstacle's from
// its Draw.
bool GimmickBox::HitTest(kovolib::Object* other) {
    const auto* obstacle = dynamic_cast<const Obstacle*>(other);
    return obstacle && kovolib::RectOverlap(GetSideRect(), obstacle->GetRect());
}

void GimmickBox::OnHit(kovolib::Object* other) {
    // A second hit during the delay would repeat the effects and create another ambush enemy.
    if (IsBreaking()) return;
    EffectLauncher& effects = EffectLauncher::Instance();
    if (mode_ == kGimmickExploding) {
        effects.PlayEffect(kEffectBarrelExplosion, position_);
        effects.PlayEffect(kEffectBarrelBreak, position_);
        // An exploding box stays in collisions and adds obstacles to what it hits; the other modes
        // leave collisions below.
        AddHitMask(kKindObstacle);
    } else {
        if (mode_ == kGimmickAmbush) {
            EnemyUnit* enemy = kovolib::ObjectManager::Instance().Create<EnemyUnit>(nullptr);
            if (enemy) {
                enemy->SetPosition(position_);
                enemy->SetKind(kAmbushKind);
                enemy->SetAI(kAiNone);
                // The enemy stands at the box without AI and out of collisions; the encounter
                // itself is set up in StateBreak, after the delay.
                enemy->SetHome(position_.x, position_.y, 0.0f, 0.0f);
                // It faces whoever struck the box: with the box at x 150 and the other at x 100 it
                // looks left. With no other object it looks right.
                enemy->SetFacingLeft(other && position_.x > other->GetPosition().x);
                enemy->LeaveCollisions();
            } else {
                kovolib::SystemLog::Instance().Printf("GimmickBox::OnHit Error::no enemy for the ambush");
            }
        }
        effects.PlayEffect(kEffectBarrelBreak, position_);
        AddCollisionState(kOutOfCollisions);
    }
    state_.Set(&GimmickBox::StateBreak);
}

void GimmickBox::StateBreak() {
    // The timer starts at 0 and the delay is 10, so ten updates pass and the eleventh gives the
    // contents.
    if (++timer_ <= kBreakDelay) return;
    switch (mode_) {
    case kGimmickItem:
        // The result is not used: the box is marked broken below even when the item did not fit.
        GiveItemWithNotice(content_, kNoticeFrames);
        break;
    case kGimmickMoney: {
        PlayerState::Instance().AddMoney(content_);
        char text[kovolib::kFormatBufferSize];
        kovolib::FormatString(text, MoneyTakenFormat().c_str(), content_);
        ShowNotice(text, kNoticeFrames);
        break;
    }
    case kGimmickAmbush: {
        PlayerState& player = PlayerState::Instance();
        player.SetEnemy(kAmbushKind, content_, 0);
        // The remaining slots are overwritten so that nothing set for an earlier encounter stays
        // beside the ambush enemy.
        for (int32_t slot = 1; slot < kEnemySlotCount; ++slot) player.SetEnemy(kEnemyNone, 1, slot);
        ActionFieldState::Instance().SetEncounterFlag(true);
        player.SetEncounterType(2);
        break;
    }
    // An exploding box gives nothing, but it is still marked broken and removed.
    default:
        break;
    }
    // The slot is what identifies the box in the map data, so Setup must have given it the right
    // one.
    MapData::Instance().MarkGimmickBroken(slot_);
    Kill();
}

// ---- obstacle ----

void Obstacle::LoadResources() {
    ObstacleResources& r = ObstacleStatics();
    for (int32_t i = 0; i < 4; ++i) r.wisp[i] = kovolib::TextureManager::Instance().Load(kWispImages[i]);
    r.quad = kovolib::RenderManager::Instance().CreateModel2D(15.0f, 15.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    r.chandelier.Load(kChandelierMesh);
}

void Obstacle::ReleaseResources() { ObstacleStatics().chandelier.Release(); }

void Obstacle::Init() {
    blink_ = 0;
    hitRadius_ = 32.0f;
    frameCounter_ = 0;
    animFrame_ = 0;
    scale_.Set(1.0f, 1.0f, 1.0f);
    timer_ = 0;
    slot_ = obstacleKind_ = parameter_ = 0;
    fallSpeed_ = 0.0f;
    model_ = kovolib::kNoModel;
    state_.Set(&Obstacle::StateHover);
    SetCollisionParams(0, kCollisionKeyObstacle);
    kovolib::CollisionList::Instance().Add(this);
}

// Call after Init, which sets the hover state and scale 1. Any kind other than the chandelier
// hovers as a wisp.
void Obstacle::SetKind(int32_t kind) {
    obstacleKind_ = kind;
    if (kind == kChandelier) {
        state_.Set(&Obstacle::StateWait);
        scale_.Set(10.0f, 10.0f, 10.0f);
        model_ = ObstacleStatics().chandelier.model;
    } else {
        state_.Set(&Obstacle::StateHover);
    }
}

void Obstacle::Update() {
    ++timer_;
    // The picture changes on every sixth update, so the four pictures take 24 updates to come
    // round.
    if (++frameCounter_ > 5) {
        animFrame_ = (animFrame_ + 1) % 4;
        frameCounter_ = 0;
    }
    state_.Invoke(this);
}

void Obstacle::StateHover() {
    // The sine is a speed, not an offset. Over updates 1 to 180 it adds up to about 115 units in
    // the positive direction, and the next 180 bring the wisp back to its start.
    timer_ %= 360;
    velocity_.Clear();
    const float swing = std::sin(static_cast<float>(timer_) * kDegrees);
    if (parameter_ == 0)
        velocity_.x = swing;
    else
        velocity_.y = swing;
    position_ += velocity_;
    // After a touch blink_ is 10, so the tenth update here puts the wisp back in collisions.
    if (blink_ > 0 && --blink_ == 0) RemoveCollisionState(kOutOfCollisions);
}

void Obstacle::StateWait() {
    const kovolib::Object* player = kovolib::ObjectManager::Instance().FindByKind(kKindPlayerUnit);
    if (!player) return;
    // Only the horizontal distance counts, whatever the height. The limit is 100 units squared: a
    // player 90 away gives 8100 and starts the fall, while 110 away gives 12100 and does not.
    const float dx = position_.x - player->GetPosition().x;
    if (dx * dx <= kDropRangeSquared) {
        state_.Set(&Obstacle::StateFall);
        fallSpeed_ = 3.0f;
    }
}

void Obstacle::StateFall() {
    // From the starting 3 the first step is 3.6, the next 4.2, and the limit of 12 is reached
    // after 15 updates.
    fallSpeed_ = std::fmin(fallSpeed_ + 0.6f, 12.0f);
    position_.y -= fallSpeed_;
    // Height 0 is taken as the floor, whatever stands below.
    if (position_.y <= 0.0f) {
        EffectLauncher::Instance().PlayEffect(kEffectBarrelExplosion, position_);
        Kill();
    }
}

void Obstacle::StateVanish() {
    // OnHit set the timer to 0. The wisp holds its shape for ten updates, then updates 11 to 30
    // make 20 steps: the width goes from 1 to 0 and the height from 1 to 1.5.
    if (timer_ <= 10) return;
    scale_.x -= 0.05f;
    scale_.y += 0.025f;
    if (timer_ >= 30) {
        MapData::Instance().MarkObstacleRemoved(slot_);
        Kill();
    }
}

void Obstacle::OnHit(kovolib::Object* other) {
    if (!other) return;
    if (other->GetKind() == kKindGimmick) {
        // An explosion leaves a chandelier as it is, whether hanging or falling.
        if (obstacleKind_ == kChandelier) return;
        state_.Set(&Obstacle::StateVanish);
        // StateVanish counts from here, while the hover timer may stand anywhere up to 359.
        timer_ = 0;
        // Out of collisions, the wisp cannot be hit again and have its timer restarted; the vanish
        // state does not put it back.
        AddCollisionState(kOutOfCollisions);
        return;
    }
    if (other->GetKind() == kKindPlayerUnit) {
        // One touch hurts once: out of collisions until the blink has run down (a chandelier never comes back).
        AddCollisionState(kOutOfCollisions);
        blink_ = kBlinkFrames;
    }
}

// Uses the centre from the last Draw, which lies 30 units above the object's position.
kovolib::Rect Obstacle::GetRect() const {
    return {hitCentre_.x - 20.0f, hitCentre_.y + 20.0f, hitCentre_.x + 20.0f, hitCentre_.y - 20.0f};
}

void Obstacle::Draw() {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    if (renderer.GetDevice()) {
        const kovolib::Matrix world = ScaledAt(scale_, position_);
        if (obstacleKind_ == kChandelier) {
            if (model_ != kovolib::kNoModel) {
                renderer.SetWorld3D(world);
                DrawMesh(model_);
            }
        } else {
            const ObstacleResources& r = ObstacleStatics();
            // A wisp moving right is mirrored. One that swings vertically has no horizontal speed
            // and so stays mirrored.
            const float mirror = velocity_.x >= 0.0f ? -1.0f : 1.0f;
            // The mirror is applied before the world matrix, so the picture flips about its own
            // axis and keeps its place.
            renderer.SetWorld3D(kovolib::MatrixMultiply(kovolib::MatrixScaling(mirror, 1.0f, 1.0f), world));
            kovolib::TextureManager::Instance().SetTex(r.wisp[animFrame_]);
            renderer.DrawModelById(r.quad);
        }
    }
    // Outside the device test, so the hit centre follows the obstacle even when nothing could be
    // drawn.
    hitCentre_ = ProjectPoint(position_, 30.0f);
}

// ---- marker ----

void MarkerCard::LoadResources() { kovolib::EffectPlayer::Instance().Preload("eff_charm_00"); }

// Only the stored colour is reset to 0 here; the effect itself is tinted when SetColour is called.
void MarkerCard::Init() {
    hitRadius_ = 6.0f;
    slot_ = 0;
    colour_ = 0;
    effect_ = kovolib::EffectPlayer::Instance().Create("eff_charm_00", kOwnEffectGroup);
    SetCollisionParams(0, kCollisionKeyBox);
    kovolib::CollisionList::Instance().Add(this);
}

void MarkerCard::OnRemove() {
    kovolib::EffectPlayer::Instance().Destroy(effect_);
    effect_.Reset();
}

void MarkerCard::SetColour(int32_t colour) {
    static constexpr float kColours[kMarkerColourCount][4] = {
        {1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 0.0f, 1.0f}};
    // The check must precede the table lookup below, which has four rows.
    if (colour < 0 || colour >= kMarkerColourCount) return;
    colour_ = colour;
    const float* c = kColours[colour];
    effect_.SetColor(c[0], c[1], c[2], c[3]);
}

// Moves the effect only; the position used by the object itself is set separately.
void MarkerCard::PlaceEffect(const kovolib::Vec3& position) {
    effect_.Translate(position);
    effect_.ApplyTransform();
}

}  // namespace palvo::action
