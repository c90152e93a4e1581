// A unit in a scene drawn offscreen from the data tool's output: it animates through a character's battle
// motion file, tints its picture by its statuses (the added and the subtracted colours read back), collides with
// a shot, which vanishes one update later; and the effect launcher's heal meshes and hit sprites play on it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "effects/EffectPlayer.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/CollisionList.h"
#include "engine/scene/ObjectManager.h"
#include "game/data/CharaDataParser.h"
#include "game/data/CharaFileTable.h"
#include "game/data/PartyData.h"
#include "game/object/Anim3DEffect.h"
#include "game/object/BulletBase.h"
#include "game/object/EffectLauncher.h"
#include "game/object/GameObjectKeys.h"
#include "game/object/HitEffect.h"
#include "game/object/Unit.h"
#include "tests/game/object/ObjectTestSupport.h"
#include "tests/game/object/SceneTestSupport.h"

using namespace palvo;

namespace {

constexpr int32_t kFloatMotion = 1;  // one frame, so the picture holds while the tint runs

// A battle-style unit: drawn in the 2D view at its draw position, its hit centre the screen pixel of the
// sprite's middle; it tests the shots that reach its body.
class SceneUnit : public Unit {
public:
    static MotionRecord motions[kBattleMotionCount];
    static MotionFrame* frames;

    SceneUnit() : Unit(kKindEnemy, kUpdateKeyEnemy, kDrawKeyEnemy) {}
    void Init() override {
        SetMotionTable(motions, kBattleMotionCount, frames);
        SetMotion(0);
        hitCentre_ = kovolib::Vec2(1000, 1000);
        SetCollisionParams(kKindPlayerBullet, kCollisionKeyEnemy);
        kovolib::CollisionList::Instance().Add(this);
        hits = 0;
    }
    void Update() override {
        StepMotion(true);
        UpdateDrawPosition();
        CycleStatusTint();
        UpdatePinch();
        UpdateAura();
    }
    void Draw() override {
        kovolib::TextureManager::Instance().SetTex(GetFrameTexId());
        const kovolib::Vec3& p = GetDrawPosition();
        kovolib::RenderManager::Instance().SetWorld2D(kovolib::MatrixTranslation(p.x, p.y, p.z));
        DrawTinted(1.0f);
        hitCentre_ = SpriteMiddlePixel();
    }
    bool HitTest(kovolib::Object* other) override {
        if (hitCentre_.x >= 1000.0f) return false;  // not drawn yet
        const kovolib::Vec2& c = other->GetHitCentre();
        const float r = other->GetHitRadius();
        return BodyHitsRect({c.x - r, c.y + r, c.x + r, c.y - r}, nullptr);
    }
    void OnHit(kovolib::Object*) override { ++hits; }

    // The back-buffer pixel of the sprite's middle (the 2D view is 800 x 600 with y up from the centre).
    kovolib::Vec2 SpriteMiddlePixel() const {
        const kovolib::Vec3& p = GetDrawPosition();
        return {400.0f + p.x, 300.0f - (p.y + GetMotionRecord().halfHeight)};
    }

    int hits = 0;
};
MotionRecord SceneUnit::motions[kBattleMotionCount];
MotionFrame* SceneUnit::frames = nullptr;

// A shot flying right, drawn as a small quad.
class SceneShot : public BulletBase {
public:
    static kovolib::MDL_ID quad;

    SceneShot() : BulletBase(kKindPlayerBullet, kUpdateKeyPlayerBullet, kDrawKeyPlayerBullet) {}
    void Init() override {
        BulletBase::Init();
        model_ = quad;
        image_ = kovolib::kEmptyTexture;
        hitRadius_ = 4.0f;
        SetMotionParams(6, 0, 0);
    }
    void Fly() override { position_ += velocity_; }
};
kovolib::MDL_ID SceneShot::quad = 0;

// The shots' owner.
using Shooter = objecttest::Owner;

class UnitScene : public scenetest::GeneratedScene {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartScene("unit scene"));
        // One camera for every space: a world point (x, y, 0) is the pixel (400 + x, 300 - y), through the
        // orthographic and the perspective projection alike.
        device_.SetViewMatrix(kovolib::MatrixLookAtLH({0, 0, -500}, {0, 0, 0}, {0, 1, 0}));
        device_.SetProjectionMatrix(kovolib::MatrixPerspectiveFovLH(2.0f * std::atan(0.6f), 800.0f / 600.0f, 1, 1000));
        device_.SetOrthoMatrix(kovolib::MatrixOrthoLH(800, 600, 1, 1000));
        device_.SetClearColor(0xFF203040u);
        kovolib::CollisionList::Instance().Reset();

        PartyData::Instance().Initialize();
        const CharaFileEntry& orlen = CharaFileTable::Instance().Get(chara::ORLEN);
        CharaDataParser parser;
        ASSERT_TRUE(parser.LoadMotionFile(orlen.battleMotionFile.c_str(), SceneUnit::motions, kBattleMotionCount,
                                          &SceneUnit::frames, PartyData::Instance().GetPalette(chara::ORLEN),
                                          orlen.variant));
        SceneShot::quad = renderer().CreateModel2D(6, 6, 0, 1, 0, 1);
        auto& objects = kovolib::ObjectManager::Instance();
        objects.Reserve<SceneUnit>(1);
        objects.Reserve<SceneShot>(2);
        objects.Reserve<Shooter>(1);
    }
    void ReleaseScene() override {
        FreeMotionFrames(SceneUnit::frames, SceneUnit::motions, kBattleMotionCount);
        SceneUnit::frames = nullptr;
    }
    uint32_t PixelAt(const kovolib::Vec2& p) { return Pixel(static_cast<int>(p.x), static_cast<int>(p.y)); }
    SceneUnit* MakeUnit() {
        SceneUnit* unit = kovolib::ObjectManager::Instance().Create<SceneUnit>();
        EXPECT_NE(unit, nullptr);
        if (unit) {
            unit->SetPosition(100, -100, 0);
            unit->GetStatusRecord().hp = unit->GetStatusRecord().maxHp = 100;
        }
        return unit;
    }
};

uint32_t Channel(uint32_t argb, int shift) { return argb >> shift & 0xFF; }

// Each colour channel of the picture with the tint added or subtracted and held to 0..255.
uint32_t Tinted(uint32_t picture, bool add, int r, int g, int b) {
    uint32_t out = 0xFF000000u;
    const int tint[3] = {r, g, b};
    for (int i = 0; i < 3; ++i) {
        const int shift = 16 - 8 * i;
        int c = static_cast<int>(Channel(picture, shift)) + (add ? tint[i] : -tint[i]);
        c = c < 0 ? 0 : (c > 255 ? 255 : c);
        out |= static_cast<uint32_t>(c) << shift;
    }
    return out;
}

TEST_F(UnitScene, AUnitAnimatesThroughItsMotionFileTintsByStatusAndCollidesWithAShot) {
    SceneUnit* unit = MakeUnit();
    ASSERT_NE(unit, nullptr);
    ASSERT_GT(SceneUnit::motions[0].frameCount, 1);
    Frame();
    const kovolib::TEX_ID first = unit->GetFrameTexId();
    for (int i = 0; i < SceneUnit::frames[SceneUnit::motions[0].firstFrame].duration; ++i) Frame();
    EXPECT_EQ(unit->GetFrameIndex(), 1) << "the standing motion moved on to its second frame";
    EXPECT_NE(unit->GetFrameTexId(), first);
    EXPECT_GT(first, kovolib::kEmptyTexture);

    // The tint: the picture of the one-frame motion, then with REGENE's colour added and POISON's subtracted at
    // the height of the pulse (frame 30 of the cycle).
    unit->SetMotion(kFloatMotion);
    Frame();
    const uint32_t plain = PixelAt(unit->SpriteMiddlePixel());
    ASSERT_NE(plain, device_.GetClearColor()) << "the sprite's middle is drawn";
    struct TintCase {
        STATUS_ID status;
        bool add;
        int r, g, b;
    } tints[] = {{status::REGENE, true, 0, 150, 0}, {status::POISON, false, 200, 100, 200}};
    for (const TintCase& t : tints) {
        unit->ClearTimedStatuses();
        unit->GetStatusRecord().status[t.status] = 3;
        unit->ResetTint();
        for (int i = 0; i < 30; ++i) Frame();
        ASSERT_EQ(unit->GetTintTimer(), 30);
        ASSERT_EQ(unit->GetTintStatus(), t.status);
        EXPECT_TRUE(rendertest::Near(PixelAt(unit->SpriteMiddlePixel()), Tinted(plain, t.add, t.r, t.g, t.b)))
            << "status " << t.status << " on " << rendertest::Hex(plain);
        for (int i = 0; i < 30; ++i) Frame();
        EXPECT_TRUE(rendertest::Near(PixelAt(unit->SpriteMiddlePixel()), plain)) << "the pulse is over by frame 60";
    }
    EXPECT_TRUE(unit->GetBadAura()) << "POISON puts the unit in a pinch: the bad aura runs";
    EXPECT_EQ(renderer().GetDevice()->GetTextureStageState(0, platform::TSS::ColorOp), platform::TOP::SelectArg1);

    // A shot from the left meets the unit's body: both are told once, and the shot is gone one update later.
    Shooter* shooter = kovolib::ObjectManager::Instance().Create<Shooter>();
    ASSERT_NE(shooter, nullptr);
    shooter->SetPosition(unit->GetDrawPosition().x - 120, unit->GetDrawPosition().y + unit->GetMotionRecord().halfHeight, 0);
    const kovolib::ObjectHandle<SceneShot> shot(kovolib::ObjectManager::Instance().Create<SceneShot>(shooter));
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot.Get()->GetHitCentre(), kovolib::Vec2(1000, 1000)) << "off the field until drawn";
    int frames = 0;
    while (unit->hits == 0 && frames < 60) {
        Frame();
        ++frames;
    }
    ASSERT_EQ(unit->hits, 1);
    ASSERT_TRUE(shot.IsAlive()) << "told of the hit, the shot vanishes at its next update";
    EXPECT_TRUE(shot.Get()->IsInState(&BulletBase::Vanish));
    Frame();
    EXPECT_FALSE(shot.IsAlive()) << "killed one update later";
    Frame();
    EXPECT_FALSE(shot) << "and removed once the collision pass let it go";
    EXPECT_EQ(unit->hits, 1);
}

TEST_F(UnitScene, AHealPlaysItsThreeMeshesAndTheHitSpritesPlayFromGeneratedImages) {
    SceneUnit* unit = MakeUnit();
    ASSERT_NE(unit, nullptr);
    EffectLauncher& launcher = EffectLauncher::Instance();
    EXPECT_EQ(launcher.PlayHealMesh(0, unit), nullptr) << "no meshes before LoadMeshes";
    EXPECT_EQ(launcher.CreateOriginalEffect(5, unit, {}), nullptr) << "no pool before LoadMeshes";
    EXPECT_EQ(launcher.PlayHealMesh(5, unit), nullptr);

    kovolib::SystemLog::Release();
    launcher.LoadMeshes();
    ASSERT_TRUE(launcher.IsReady());
    for (int i = 0; i < kEffectMeshCount; ++i) EXPECT_TRUE(launcher.GetMesh(i)->IsLoaded()) << i;
    for (int i = 0; i < kEffectMeshCount; ++i) EXPECT_TRUE(launcher.GetMesh(i)->part(0).texture()) << i;
    EXPECT_EQ(kovolib::EffectPlayer::Instance().preloaded().size(), static_cast<size_t>(kEffectIdCount));
    EXPECT_EQ(launcher.CreateOriginalEffect(8, unit, {}), nullptr);

    // The dash slash's 25 images, one per update; the sprite is gone at update 26.
    const kovolib::ObjectHandle<HitEffect> slash(launcher.CreateOriginalEffect(5, unit, unit->GetPosition()));
    ASSERT_TRUE(slash);
    EXPECT_EQ(slash.Get()->GetFlags() & kGroupHide, 0u);
    for (int i = 0; i < 25; ++i) {
        Frame();
        ASSERT_TRUE(slash.IsAlive()) << i;
        EXPECT_EQ(slash.Get()->GetTexture(), HitEffect::GetImage(5, i));
        EXPECT_GT(HitEffect::GetImage(5, i), kovolib::kEmptyTexture);
    }
    Frame();
    EXPECT_FALSE(slash.IsAlive());

    // A heal: three mesh effects at once, whose light shows over the unit.
    Frame();
    const uint32_t before = PixelAt(unit->SpriteMiddlePixel());
    const uint32_t count = kovolib::ObjectManager::Instance().GetObjectCount();
    RecoveryItem potion;
    potion.SetRate(0.5f);
    unit->GetStatusRecord().hp = 10;
    potion.UseOnUnit(unit);
    EXPECT_EQ(unit->GetStatusRecord().hp, 60);
    EXPECT_EQ(kovolib::ObjectManager::Instance().GetObjectCount(), count + kHealMeshCount) << "one per heal layer";
    bool changed = false;
    for (int i = 0; i < 20 && !changed; ++i) {
        Frame();
        changed = !rendertest::Near(PixelAt(unit->SpriteMiddlePixel()), before, 8);
    }
    EXPECT_TRUE(changed) << "the heal's light over the unit";

    // The launcher lets its meshes go (twice, harmlessly) while the heal still plays: each effect keeps its
    // mesh, plays it out and removes itself. A hit sprite made now is hidden.
    launcher.ReleaseMeshes();
    launcher.ReleaseMeshes();
    EXPECT_FALSE(launcher.IsReady());
    HitEffect* hidden = launcher.CreateOriginalEffect(5, unit, {});
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->GetFlags() & kGroupHide, kGroupHide);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(kovolib::ObjectManager::Instance().GetObjectCount(), count);
    EXPECT_EQ(Log().find("Error"), std::string::npos) << Log();
}

}  // namespace
