#pragma once
// The small objects of a field area that the player touches: treasure boxes (opened with decide, one item
// each), gimmick boxes (a barrel, lantern or jar the attack breaks: it explodes, gives an item or money, or lets
// out an enemy), obstacles (a will-o'-wisp swinging in place, a chandelier that falls as the player comes near)
// and the talisman markers the player leaves. Each keeps its slot among the area's records so the map data can
// remember it. Pooled 8 per class; main thread; they live for one area visit.
#include <cstdint>
#include <string>

#include "effects/BMEffect.h"
#include "engine/base/StateFunction.h"
#include "engine/render/RenderManager.h"
#include "engine/scene/Object.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::action {

// The notices, cp932 once converted: "%sを入手", "%sはこれ以上持てない", "%d円を入手".
const std::string& ItemTakenFormat();
const std::string& ItemFullFormat();
const std::string& MoneyTakenFormat();
// One of the item added to the inventory and the notice that tells of it (the taken or the full text with
// the item's name); true when it was added.
bool GiveItemWithNotice(int32_t itemId, int32_t noticeFrames);

class TreasureBox final : public kovolib::Object {
public:
    TreasureBox() : Object(kKindTreasureBox, kUpdateKeyGimmick, kDrawKeyGimmick) {}
    static void LoadResources();
    static void ReleaseResources() {}

    void Init() override;
    void OnRemove() override;
    void Update() override;
    void OnHit(kovolib::Object* other) override;

    void SetSlot(int32_t slot) { slot_ = slot; }
    void SetItem(int32_t id) { item_ = id; }
    void PlaceEffect(const kovolib::Vec3& position);
    // The item into the inventory with its notice, and the box remembered as opened.
    void Open();
    int32_t GetSlot() const { return slot_; }
    int32_t GetItem() const { return item_; }

private:
    void StateIdle() {}
    int32_t slot_ = 0;
    int32_t item_ = 0;
    kovolib::BMEffectHandle effect_;
    kovolib::StateFunction<TreasureBox> state_;
};

class GimmickBox final : public kovolib::Object {
public:
    static constexpr int32_t kModelBarrel = 0;
    static constexpr int32_t kModelLantern = 1;
    static constexpr int32_t kModelJar = 2;
    static constexpr int32_t kBreakDelay = 10;
    static constexpr int32_t kNoticeFrames = 60;
    static constexpr int32_t kAmbushKind = 19;

    GimmickBox() : Object(kKindGimmick, kUpdateKeyGimmick, kDrawKeyGimmick) {}
    // The three meshes.
    static void LoadResources();
    static void ReleaseResources();

    void Init() override;
    void Update() override { state_.Invoke(this); }
    void PreDraw() override;
    void DrawShadow() override;
    bool HitTest(kovolib::Object* other) override;
    void OnHit(kovolib::Object* other) override;

    void Setup(int32_t slot, int32_t modelKind, int32_t mode, int32_t content);
    void SetMode(int32_t mode) { mode_ = mode; }
    bool IsExploding() const;
    bool IsBreaking() const { return state_.Is(&GimmickBox::StateBreak); }
    // Around the screen point (the push-back of an explosion) and on the box in world units (attack target
    // and platform).
    kovolib::Rect GetSideRect() const;
    kovolib::Rect GetTopRect() const;
    int32_t GetMode() const { return mode_; }
    int32_t GetSlot() const { return slot_; }
    int32_t stateTimer() const { return timer_; }

    void StateIdle() {}
    void StateBreak();

private:
    kovolib::MDL_ID model_ = kovolib::kNoModel;
    int32_t slot_ = 0;
    int32_t modelKind_ = 0;
    int32_t mode_ = 0;
    int32_t content_ = 0;
    int32_t timer_ = 0;
    kovolib::Vec3 scale_;
    kovolib::StateFunction<GimmickBox> state_;
};

class Obstacle final : public kovolib::Object {
public:
    static constexpr int32_t kWisp = 0;
    static constexpr int32_t kChandelier = 1;
    static constexpr float kDropRangeSquared = 10000.0f;
    static constexpr int32_t kBlinkFrames = 10;

    Obstacle() : Object(kKindObstacle, kUpdateKeyGimmick, kDrawKeyGimmick) {}
    // The will-o'-wisp's four pictures and quad, the chandelier's mesh.
    static void LoadResources();
    static void ReleaseResources();

    void Init() override;
    void Update() override;
    void Draw() override;
    void OnHit(kovolib::Object* other) override;

    void SetSlot(int32_t slot) { slot_ = slot; }
    void SetKind(int32_t kind);
    void SetParameter(int32_t p) { parameter_ = p; }
    // 40 x 40 around the screen point.
    kovolib::Rect GetRect() const;
    int32_t GetKind() const { return obstacleKind_; }
    int32_t GetSlot() const { return slot_; }
    int32_t blink() const { return blink_; }
    bool IsFalling() const { return state_.Is(&Obstacle::StateFall); }
    bool IsVanishing() const { return state_.Is(&Obstacle::StateVanish); }
    const kovolib::Vec3& scale() const { return scale_; }

    void StateHover();
    void StateWait();
    void StateFall();
    void StateVanish();

private:
    int32_t slot_ = 0;
    int32_t obstacleKind_ = 0;
    int32_t parameter_ = 0;
    int32_t animFrame_ = 0;
    int32_t frameCounter_ = 0;
    int32_t blink_ = 0;
    int32_t timer_ = 0;
    float fallSpeed_ = 0.0f;
    kovolib::Vec3 scale_;
    kovolib::MDL_ID model_ = kovolib::kNoModel;
    kovolib::StateFunction<Obstacle> state_;
};

class MarkerCard final : public kovolib::Object {
public:
    MarkerCard() : Object(kKindMarker, kUpdateKeyGimmick, kDrawKeyGimmick) {}
    static void LoadResources();
    static void ReleaseResources() {}

    void Init() override;
    void OnRemove() override;
    void Update() override {}

    void SetSlot(int32_t slot) { slot_ = slot; }
    // 0 red, 1 green, 2 blue, 3 yellow; another value leaves the colour.
    void SetColour(int32_t colour);
    void PlaceEffect(const kovolib::Vec3& position);
    int32_t GetSlot() const { return slot_; }
    int32_t GetColour() const { return colour_; }

private:
    int32_t slot_ = 0;
    int32_t colour_ = 0;
    kovolib::BMEffectHandle effect_;
};

}  // namespace palvo::action
