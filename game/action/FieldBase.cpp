/*
 * Keeps a field's own copies of the area's walls and zones, lights and draws its scenery, and
 * settles how the player, enemies and shots meet those walls. Init resets the state and registers
 * the object for collisions; EnterArea then fills the lists from MapData, and Update takes out
 * walls and zones removed later. HitTest chooses the handling by the other object's kind and moves
 * that object directly. Sky models, caption emblem and font sit in one static set shared by all
 * fields, so LoadShared has to run before they can show.
 */
#include "game/action/FieldBase.h"

#include <cmath>
#include <memory>

#include "effects/EffectPlayer.h"
#include "engine/assets/ArchiveManager.h"
#include "engine/base/SystemLog.h"
#include "engine/render/SxMesh.h"
#include "engine/render/passes/ShadowMapPass.h"
#include "engine/scene/CollisionList.h"
#include "engine/text/FontManager.h"
#include "game/Buttons.h"
#include "game/SystemHub.h"
#include "game/action/ActionCamera.h"
#include "game/action/FieldFrontBase.h"
#include "game/action/FieldSpawners.h"
#include "game/action/FieldPlayerLink.h"
#include "game/data/ActionFieldState.h"
#include "game/data/MapData.h"
#include "game/data/PlayerState.h"
#include "game/event/EventState.h"
#include "game/object/BgEnvLighting.h"
#include "game/widget/WidgetDraw.h"
#include "platform/RenderDevice.h"

namespace palvo::action {
namespace {

constexpr float kDegrees = 3.14159265f / 180.0f;
constexpr int32_t kSkyTypes = 2;
constexpr const char* kSkyMeshes[kSkyTypes] = {"data/game/object/sky_00.sx", "data/game/object/sunfarm_sky.sx"};
constexpr float kSkyScales[kSkyTypes] = {1.0f, 10.0f};
// Sky type 1 has no effect.
constexpr const char* kSkyEffects[kSkyTypes] = {"sky_cloud", ""};
constexpr uint32_t kAreaEffectGroup = 5000;
constexpr float kShadowNear = 300.0f;
constexpr float kShadowFarMargin = 500.0f;
// Lies below the -500 that HitPlayer asks for, so a pass that finds no floor under the player
// leaves the shadow depth as it was.
constexpr float kNoShadowCandidate = -1000.0f;

// The defaults mean "not loaded": drawing tests the font, quad and sky ids and skips what is
// missing, so a field can run before LoadShared or after ReleaseShared.
struct SharedResources {
    kovolib::TEX_ID emblem = kovolib::kFailedTexture;
    kovolib::MDL_ID emblemQuad = kovolib::kNoModel;
    kovolib::FONT_ID font = 0;
    std::unique_ptr<kovolib::SxMesh> skyMeshes[kSkyTypes];
    kovolib::MDL_ID skyModels[kSkyTypes] = {kovolib::kNoModel, kovolib::kNoModel};
};

// Built on first call, so it does not depend on the order in which static objects are initialised.
SharedResources& Shared() {
    static SharedResources shared;
    return shared;
}

kovolib::SystemLog& Log() { return kovolib::SystemLog::Instance(); }

// Guards the sky tables: the type comes from map data and must be checked before it is used as an
// index.
bool SkyType(int32_t type) { return type >= 0 && type < kSkyTypes; }

}  // namespace

void FieldBase::LoadShared() {
    SharedResources& s = Shared();
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    s.emblem = kovolib::TextureManager::Instance().Load("data/character/orlen/option_unit_000.bmp");
    s.emblemQuad = renderer.CreateModel2D(16.0f, 16.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    kovolib::FontManager& fonts = kovolib::FontManager::Instance();
    s.font = fonts.Create();
    if (s.font != 0) {
        fonts.SetFont(s.font, 2, 40);
        // Equals the caption's resting place: DrawNameCaption puts the text 20 right of and 10
        // above the emblem, and 240 + 20, 260 - 10 gives 260, 250.
        fonts.SetPosition(s.font, kovolib::Vec2(260.0f, 250.0f));
    }
    for (int32_t i = 0; i < kSkyTypes; ++i) {
        s.skyMeshes[i] = std::make_unique<kovolib::SxMesh>(kSkyMeshes[i]);
        // The renderer gets a bare pointer while the mesh stays owned by skyMeshes. A mesh that
        // failed to load leaves kNoModel, and PreDraw then draws no sky for that type.
        s.skyModels[i] = s.skyMeshes[i]->IsLoaded() ? renderer.CreateModel3D(s.skyMeshes[i].get()) : kovolib::kNoModel;
    }
    kovolib::EffectPlayer::Instance().Preload(kSkyEffects[0]);
}

void FieldBase::ReleaseShared() {
    SharedResources& s = Shared();
    for (int32_t i = 0; i < kSkyTypes; ++i) {
        s.skyMeshes[i].reset();
        s.skyModels[i] = kovolib::kNoModel;
    }
    s.font = 0;
    s.emblemQuad = kovolib::kNoModel;
}

// Turns a bad index and an entry that is zero or negative into the same kNoModel, so callers need
// one test only.
kovolib::MDL_ID FieldBase::ModelAt(const std::vector<kovolib::MDL_ID>& list, int32_t type) {
    if (type < 0 || static_cast<size_t>(type) >= list.size()) return kovolib::kNoModel;
    const kovolib::MDL_ID id = list[static_cast<size_t>(type)];
    return id > 0 ? id : kovolib::kNoModel;
}

// The pointer reaches into the vector, so it holds only until the list is changed; use it at once
// and do not store it.
const WallModel* FieldBase::WallModelAt(const std::vector<WallModel>& list, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<size_t>(index)];
}

// The downcast holds because SetFront accepts nothing but a FieldFrontBase. The result can be
// null, so test it before use.
FieldFrontBase* FieldBase::GetFront() const { return static_cast<FieldFrontBase*>(front_.Get()); }

void FieldBase::SetFront(FieldFrontBase* front) { front_ = kovolib::ObjectHandle<kovolib::Object>(front); }

void FieldBase::Init() {
    backgroundModels_.clear();
    distantModels_.clear();
    wallModels_.clear();
    front_.Reset();
    walls_.clear();
    zones_.clear();
    // A squared distance: the shadow light is moved once it is more than about 283 units from
    // where it should be.
    shadowRecentre_ = 80000.0f;
    shadowScale_ = 1.5f;
    shadowDepthOffset_ = 500.0f;
    emblemAngle_ = 0.0f;
    nameCaptionTimer_ = 0;
    nameCaptionPosition_.Set(240.0f, 260.0f, 0.0f);
    backgroundScale_ = 10.0f;
    zoneCaptionShown_ = false;
    // What was removed before this field existed is not in the lists it copies.
    MapData::Instance().TakeRemovedWallIds();
    MapData::Instance().TakeRemovedZoneIds();
    position_.Set(0.0f, 0.0f, 300.0f);
    SetCollisionParams(0, kCollisionKeyField);
    kovolib::CollisionList::Instance().Add(this);

    LoadEnvFile(ActionFieldState::Instance().GetActionBGEnvFile());
    // Comes after the environment is loaded and before it is applied, so values StartPlace changes
    // in env_ or in the shadow settings are the ones the lines below hand on.
    StartPlace();
    if (ActionCamera* camera = ActionCamera::Current()) camera->SetPerspective(env_.nearClip, env_.farClip);
    ApplyLighting();
    ApplyBgEnvToEffects(env_);
    if (kovolib::ShadowMapPass* shadow = kovolib::RenderManager::Instance().GetShadowPass())
        shadow->SetOrthoScale(shadowScale_);
    // Forced, since the light's present position says nothing about this field and could happen to
    // lie within the recentre distance.
    PlaceShadowLight(true);
}

// Returns whether the file gave any bytes, not whether they could be read: a file that fails to
// parse is logged and still gives true. In both failing cases env_ holds the built-in environment,
// which is set first.
bool FieldBase::LoadEnvFile(const std::string& name) {
    env_ = DefaultBgEnv();
    int32_t size = 0;
    const uint8_t* bytes = name.empty() ? nullptr : kovolib::ArchiveManager::Instance().GetFile(name, &size);
    if (!bytes) return false;
    // Without the header the file holds no clip planes: far reaches 20000 then.
    BgEnvRecord read = DefaultBgEnv();
    read.farClip = 20000.0f;
    std::string why;
    if (!ReadBgEnvFile(bytes, static_cast<size_t>(size < 0 ? 0 : size), &read, nullptr, &why)) {
        // Half a file would light the place with a mix of its values and ours: the built-in ones stand whole.
        Log().Printf("FieldBase::LoadEnvFile Error::%s: %s", name.c_str(), why.c_str());
        return true;
    }
    env_ = read;
    return true;
}

void FieldBase::ApplyLighting() { ApplyBgEnvToRenderer(env_); }

// Puts the light at the environment's light vector from a ground point under the camera's x, so
// the shadow map follows the player sideways while the angle stays the same. Without a camera the
// point is taken at x 0.
void FieldBase::PlaceShadowLight(bool always) {
    kovolib::ShadowMapPass* shadow = kovolib::RenderManager::Instance().GetShadowPass();
    if (!shadow) return;
    kovolib::Vec3 c;
    if (const ActionCamera* camera = ActionCamera::Current()) c = camera->GetPosition();
    const kovolib::Vec3& light = env_.lightDirection;
    const kovolib::Vec3 eye(light.x + c.x, light.y, light.z + shadowDepthOffset_);
    const kovolib::Vec3 target(c.x, 0.0f, shadowDepthOffset_);
    // Small camera moves leave the light where it is; moving it means a new view for the whole
    // shadow map, so it goes in steps rather than every frame.
    if (!always && eye.DistanceSquaredTo(shadow->GetLightPosition()) <= shadowRecentre_) return;
    shadow->SetLightPosition(eye.x, eye.y, eye.z);
    shadow->SetLightTarget(target.x, target.y, target.z);
    shadow->SetNear(kShadowNear);
    // Eye and target differ by exactly the light vector, so the far plane lies 500 past the ground
    // point. A vector of length 1000 gives a far plane of 1500.
    shadow->SetFar(eye.Distance(target) + kShadowFarMargin);
}

// Fills the field for the area MapData now holds. The lists are replaced before anything is
// spawned, and the front is told last, when walls, zones and objects are in place.
void FieldBase::EnterArea(bool fresh) {
    if (ActionCamera* camera = ActionCamera::Current()) camera->SetPerspective(env_.nearClip, env_.farClip);
    // Makes the first HitPlayer that finds no zone reset the caption, so a prompt from the area
    // just left does not stay on screen.
    zoneCaptionShown_ = true;
    walls_.clear();
    zones_.clear();
    MapData& map = MapData::Instance();
    map.GetWallsAndZones(&walls_, &zones_);
    // The lists were copied a moment ago, so ids still waiting are older than the copy; left
    // there, the next ApplyRemovals would use them on the new lists.
    map.TakeRemovedWallIds();
    map.TakeRemovedZoneIds();
    FieldObjectSpawner& spawner = GetFieldObjectSpawner();
    map.SpawnTreasures(spawner);
    map.SpawnGimmicks(spawner, fresh);
    map.SpawnObstacles(spawner);
    map.SpawnMarkers(spawner);

    const int32_t sky = map.GetAreaSkyBGType();
    if (SkyType(sky) && *kSkyEffects[sky]) {
        kovolib::BMEffectHandle effect = kovolib::EffectPlayer::Instance().Create(kSkyEffects[sky], kAreaEffectGroup);
        effect.ApplyTransform();
    }
    const int32_t background = map.GetAreaBGType();
    // Missing models are only logged, since the draw methods skip them. A negative background
    // means the area has none and is no error.
    if (background >= 0 && ModelAt(backgroundModels_, background) == kovolib::kNoModel)
        Log().Printf("FieldBase::EnterArea Error::area %d has no background %d", PlayerState::Instance().GetArea(),
                     background);
    for (const WallRecord& wall : walls_) {
        // Kind 0 walls are never drawn, only collided with, so they need no model.
        if (wall.kind != 0 && !WallModelAt(wallModels_, wall.modelIndex))
            Log().Printf("FieldBase::EnterArea Error::wall %d has no model %d", wall.id, wall.modelIndex);
    }
    const SharedResources& s = Shared();
    if (s.font != 0) kovolib::FontManager::Instance().Printf(s.font, "%s", map.GetAreaName().c_str());
    EnterPlaceArea(fresh);
    if (FieldFrontBase* front = GetFront()) front->EnterArea();
}

void FieldBase::ResetNameCaption() {
    nameCaptionTimer_ = kNameCaptionFrames;
    nameCaptionPosition_.Set(240.0f, 260.0f, 0.0f);
}

// Removes from this field's copies what MapData has dropped since the last call. The front gets
// the same wall ids, because taking them uses them up and it could not ask for them again.
void FieldBase::ApplyRemovals() {
    MapData& map = MapData::Instance();
    const std::vector<int32_t> wallIds = map.TakeRemovedWallIds();
    if (!wallIds.empty()) {
        RemoveIds(wallIds, &walls_);
        if (FieldFrontBase* front = GetFront()) front->RemoveWalls(wallIds);
    }
    RemoveIds(map.TakeRemovedZoneIds(), &zones_);
}

void FieldBase::Update() {
    ApplyLighting();
    UpdatePlace();
    PlaceShadowLight(false);
    ApplyRemovals();
    if (nameCaptionTimer_ > 0) {
        --nameCaptionTimer_;
        // The timer has already been lowered, so the slide covers the values from
        // kNameCaptionSlide down to 0. If that were 30, the caption would move 31 times, 62 units
        // to the right.
        if (nameCaptionTimer_ <= kNameCaptionSlide) nameCaptionPosition_.x += 2.0f;
    }
}

// Scales, then turns about y, then moves, so the wall's position is neither scaled nor rotated.
// The angle is in degrees.
kovolib::Matrix FieldBase::WallWorld(const WallRecord& wall, float scale) {
    kovolib::Matrix world = kovolib::MatrixMultiply(kovolib::MatrixScaling(scale, scale, scale),
                                                    kovolib::MatrixRotationY(wall.angle * kDegrees));
    return kovolib::MatrixMultiply(world,
                                   kovolib::MatrixTranslation(wall.position.x, wall.position.y, wall.position.z));
}

// Draws the walls of two kinds and passes over the rest. A negative scale means each model's own
// scale; another value applies to all. The same loop serves the shadow map and the visible pass,
// so a wall and its shadow cannot get different transforms.
void FieldBase::DrawWalls(const std::vector<WallRecord>& walls, const std::vector<WallModel>& models, int32_t meshKind,
                          int32_t flatKind, float scale, bool intoShadowMap) {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    for (const WallRecord& wall : walls) {
        if (wall.kind != meshKind && wall.kind != flatKind) continue;
        const WallModel* entry = WallModelAt(models, wall.modelIndex);
        if (!entry || entry->model <= 0) continue;
        renderer.SetWorld3D(WallWorld(wall, scale < 0.0f ? entry->scale : scale));
        if (wall.kind == meshKind) {
            if (intoShadowMap)
                renderer.DrawSceneryShadowCaster3D(entry->model);
            else
                renderer.DrawModel3DReceiveShadow(entry->model);
            continue;
        }
        // A flat wall takes its shape from one entry of the list and its picture from another, so
        // two walls can share a quad and differ in texture. An index out of range gives the empty
        // texture.
        const WallModel* texture = WallModelAt(models, wall.textureIndex);
        SetWidgetTexture(texture ? texture->texture : kovolib::kEmptyTexture);
        if (intoShadowMap)
            renderer.DrawSceneryShadowCaster(entry->model);
        else
            renderer.DrawModelShadowed(entry->model);
    }
}

// Draws what lies behind everything else. The sky comes before FogOn and so stays free of fog,
// while the distant view and the background are fogged. Depth testing is switched off again at the
// end for the draws that follow.
void FieldBase::PreDraw() {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    platform::RenderDevice* device = renderer.GetDevice();
    if (!device) return;
    const MapData& map = MapData::Instance();
    device->SetRenderState(platform::RS::ZEnable, 1);
    const int32_t sky = map.GetAreaSkyBGType();
    if (SkyType(sky) && Shared().skyModels[sky] != kovolib::kNoModel) {
        const float s = kSkyScales[sky];
        renderer.SetWorld3D(kovolib::MatrixScaling(s, s, s));
        renderer.DrawModel3DBasic(Shared().skyModels[sky]);
    }
    renderer.SetWorld3D(kovolib::MatrixScaling(backgroundScale_, backgroundScale_, backgroundScale_));
    renderer.FogOn();
    // The distant view stands behind the background. When neither draw blends and each keeps the nearest
    // fragment, the background goes first, the picture the same, so that the depth test spares the distant
    // view's pixels it covers.
    const kovolib::MDL_ID distant = ModelAt(distantModels_, map.GetAreaDistantBGType());
    const kovolib::MDL_ID background = ModelAt(backgroundModels_, map.GetAreaBGType());
    const bool nearerFirst = distant != kovolib::kNoModel && background != kovolib::kNoModel &&
                             renderer.DrawsOrderFree(distant) && renderer.DrawsOrderFree(background);
    if (distant != kovolib::kNoModel && !nearerFirst) renderer.DrawModel3DReceiveShadow(distant);
    if (background != kovolib::kNoModel) renderer.DrawModel3DReceiveShadow(background);
    if (nearerFirst) renderer.DrawModel3DReceiveShadow(distant);
    renderer.FogOff();
    device->SetRenderState(platform::RS::ZEnable, 0);
    if (!GetFront()) renderer.FlushBrightness();
}

// Only the background and the walls cast shadows; the sky and the distant view do not. The wall
// arguments have to match those in Draw, or shadows would part from their walls.
void FieldBase::DrawShadow() {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    renderer.SetWorld3D(kovolib::MatrixScaling(backgroundScale_, backgroundScale_, backgroundScale_));
    const kovolib::MDL_ID background = ModelAt(backgroundModels_, MapData::Instance().GetAreaBGType());
    if (background != kovolib::kNoModel) renderer.DrawSceneryShadowCaster3D(background);
    DrawWalls(walls_, wallModels_, 2, 1, -1.0f, true);
}

void FieldBase::Draw() {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    platform::RenderDevice* device = renderer.GetDevice();
    if (!device) return;
    device->SetRenderState(platform::RS::ZEnable, 1);
    device->SetTextureStageState(0, platform::TSS::ColorOp, platform::TOP::Modulate);
    DrawWalls(walls_, wallModels_, 2, 1, -1.0f, false);
    // Colour stage and depth test are put back before the caption, which is drawn flat over the
    // scene.
    device->SetTextureStageState(0, platform::TSS::ColorOp, platform::TOP::SelectArg1);
    device->SetRenderState(platform::RS::ZEnable, 0);
    if (!GetFront()) DrawNameCaption();
}

void FieldBase::DrawNameCaption() {
    if (nameCaptionTimer_ <= 0) return;
    const SharedResources& s = Shared();
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    emblemAngle_ -= 2.0f;
    renderer.SetWorld2D(
        kovolib::MatrixMultiply(kovolib::MatrixRotationZ(emblemAngle_ * kDegrees),
                                kovolib::MatrixTranslation(nameCaptionPosition_.x, nameCaptionPosition_.y, 0.0f)));
    SetWidgetTexture(s.emblem);
    if (s.emblemQuad != kovolib::kNoModel) renderer.DrawModelById(s.emblemQuad);
    if (s.font != 0) {
        kovolib::FontManager& fonts = kovolib::FontManager::Instance();
        fonts.SetPosition(s.font, kovolib::Vec2(nameCaptionPosition_.x + 20.0f, nameCaptionPosition_.y - 10.0f));
        fonts.Draw(s.font);
    }
}

// For a player, true means standing in a zone, not touching a wall. For a shot it means a wall was
// hit. Enemies are pushed out here and always give false.
bool FieldBase::HitTest(kovolib::Object* other) {
    if (!other) return false;
    const uint32_t kind = other->GetKind();
    if (kind == kKindPlayerUnit) {
        bool inZone = false;
        HitPlayer(other, &inZone);
        return inZone;
    }
    if (kind == kKindEnemy) {
        HitBody(other);
        return false;
    }
    if (kind == kKindPlayerBullet) return HitShot(other);
    return false;
}

// Pushes the player out of the walls, works out the shadow depth, then looks for a zone. Wall
// handling goes first so that zones are tested against the corrected position.
void FieldBase::HitPlayer(kovolib::Object* other, bool* inZone) {
    FieldPlayerLink* player = dynamic_cast<FieldPlayerLink*>(other);
    if (!player) return;
    player->SetShadowDepth(0.0f);
    bool landed = false;
    float best = kNoShadowCandidate;
    for (WallRecord& wall : walls_) {
        const kovolib::Rect r(wall.position.x + wall.left, wall.position.y + wall.top, wall.position.x + wall.right,
                              wall.position.y + wall.bottom);
        kovolib::Vec2 push;
        // Read anew for each wall, as is the position below, because an earlier wall may already
        // have moved the player.
        const kovolib::Rect foot = player->GetFootBox();
        const float top = wall.position.z + wall.depth;
        if (kovolib::RectOverlap(foot, r, &push)) {
            kovolib::Vec3 p = other->GetPosition();
            kovolib::Vec3 v = other->GetVelocity();
            if (!wall.oneWay) {
                // An upward push counts as a landing only while the player is falling. Otherwise
                // the player is pushed sideways, and only when moving into the wall, so walking
                // away from it is not held back.
                if (push.y > 0.0f) {
                    if (v.y < 0.0f) {
                        p.y += push.y;
                        landed = true;
                        player->SetShadowDepth(top);
                    } else if (v.x * push.x < 0.0f) {
                        p.x += push.x;
                        v.x = 0.0f;
                    }
                    other->SetPosition(p);
                    other->SetVelocity(v);
                    if (player->IsFalling()) player->Land();
                    player->SetShadowDepth(top);
                } else {
                    if (v.y > 0.0f) p.y += push.y;
                    if (v.x * push.x < 0.0f) {
                        p.x += push.x;
                        v.x = 0.0f;
                    }
                    other->SetPosition(p);
                    other->SetVelocity(v);
                }
                wall.passing = true;
            } else if (v.y > 0.0f) {
                // Marks a one-way floor as being passed from below. The mark stays until the foot
                // box leaves the floor, so a jump that peaks inside it falls back through instead
                // of snapping to the top. A jump that clears it drops the mark, and the next fall
                // lands.
                wall.passing = true;
            } else if (push.y > 0.0f && !wall.passing) {
                p.y += push.y;
                other->SetPosition(p);
                landed = true;
                player->SetShadowDepth(top);
                if (player->IsFalling()) player->Land();
                wall.passing = false;
            } else {
                wall.passing = true;
            }
        } else {
            wall.passing = false;
        }
        // Reaches 50 beyond each side, 500 above the top and 100 below the bottom, so a player in
        // the air over a floor still finds it for the shadow.
        const kovolib::Rect shade(r.left() - 50.0f, r.top() + 500.0f, r.right() + 50.0f, r.bottom() - 100.0f);
        const float height = wall.position.y + wall.top;
        // A floor whose top lies at height 0 gives no scale to measure the shadow by.
        if (height != 0.0f && kovolib::RectOverlap(player->GetFootBox(), shade)) {
            // Scales the floor's front depth by the player's drawn height against the floor's
            // height: a depth of 40, a draw height of 100 and a floor at 200 give 20. The largest
            // result among the floors wins.
            const float c = top * (player->GetDrawY() / height);
            if (c > best) best = c;
        }
    }
    // The fall speed is cleared after the loop, not at the landing, so a second floor touched in
    // the same pass still sees a falling player and lifts it too instead of treating it as a side
    // hit.
    if (landed) {
        kovolib::Vec3 v = other->GetVelocity();
        v.y = 0.0f;
        other->SetVelocity(v);
    }
    if (best > -500.0f) player->SetShadowDepth(best);

    SystemHub& hub = SystemHub::Instance();
    const kovolib::Rect foot = player->GetFootBox();
    for (const AreaChangeRecord& zone : zones_) {
        const kovolib::Rect r(zone.zonePosition.x + zone.left, zone.zonePosition.y + zone.top,
                              zone.zonePosition.x + zone.right, zone.zonePosition.y + zone.bottom);
        // The first zone in list order that overlaps the foot box wins, and the return below keeps
        // later ones from being looked at.
        if (!kovolib::RectOverlap(foot, r)) continue;
        // While an event runs, decide reads its text and leaves the zone alone: a player who arrives on an
        // area's way back out and is met there by an event stays in the area the event is about.
        if (zone.automatic || (ButtonPressed(kButtonDecide) && !EventState::Instance().IsRunning())) {
            const ZoneTarget t = SplitZoneTarget(zone.target);
            PlayerState::Instance().SetEntryPosition(t.place);
            PlayerState::Instance().SetAreaRequest(t.area);
            ActionFieldState& state = ActionFieldState::Instance();
            // Position and camera height are left in the shared state along with the area request.
            // The eye carries only its height, with x and z at 0.
            state.SetPlayerPosition(zone.entryPosition);
            state.SetCameraEye(kovolib::Vec3(0.0f, zone.cameraHeight, 0.0f));
        } else {
            hub.SetCaption(zone.prompt);
        }
        zoneCaptionShown_ = true;
        *inZone = true;
        return;
    }
    // Sends the blank caption once on leaving a zone rather than every frame, so captions set from
    // elsewhere are not overwritten while the player walks about.
    if (zoneCaptionShown_) {
        hub.SetCaption("");
        zoneCaptionShown_ = false;
    }
}

// Moves the body out of solid walls and leaves its velocity alone; one-way floors do not stop it.
// The box is asked for again at each wall, since it follows the position just changed.
void FieldBase::HitBody(kovolib::Object* other) {
    const FieldBodyLink* body = dynamic_cast<const FieldBodyLink*>(other);
    if (!body) return;
    for (const WallRecord& wall : walls_) {
        if (wall.oneWay) continue;
        const kovolib::Rect r(wall.position.x + wall.left, wall.position.y + wall.top, wall.position.x + wall.right,
                              wall.position.y + wall.bottom);
        kovolib::Vec2 push;
        if (!kovolib::RectOverlap(body->GetBodyBox(), r, &push)) continue;
        kovolib::Vec3 p = other->GetPosition();
        p.x += push.x;
        p.y += push.y;
        other->SetPosition(p);
    }
}

// Tests the square around the shot's circle and changes nothing. A shot at 100, 50 with radius 8
// covers 92 to 108 across and 42 to 58 up. One-way floors let shots through.
bool FieldBase::HitShot(const kovolib::Object* other) const {
    const kovolib::Vec3& p = other->GetPosition();
    const float r = other->GetHitRadius();
    const kovolib::Rect box(p.x - r, p.y + r, p.x + r, p.y - r);
    for (const WallRecord& wall : walls_) {
        if (wall.oneWay) continue;
        const kovolib::Rect w(wall.position.x + wall.left, wall.position.y + wall.top, wall.position.x + wall.right,
                              wall.position.y + wall.bottom);
        if (kovolib::RectOverlap(box, w)) return true;
    }
    return false;
}

}  // namespace palvo::action
