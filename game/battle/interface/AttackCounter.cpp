/*
 * Shows each party member's attacks for the turn as a row of small pictures over a background.
 * Update turns the units' attack numbers into a table of pip states and picks each slot's picture,
 * and Draw reads only that table, never the units. Textures and quads sit in one static filled by
 * LoadResources, which must run before the pictures are chosen.
 */
#include "game/battle/interface/AttackCounter.h"

#include "engine/render/RenderManager.h"
#include "engine/scene/ObjectConstants.h"
#include "game/battle/BattleBoard.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/interface/HudDraw.h"
#include "game/data/CharaId.h"
#include "game/widget/WidgetDraw.h"

namespace palvo::battle {
namespace {

// Where each slot's row of pips begins, from the counter's position.
const kovolib::Vec2 kRowOffsets[kPartySlots] = {{-100.0f, 5.0f}, {-40.0f, 47.0f}, {-60.0f, -40.0f}, {-8.0f, 5.0f}};
constexpr float kPipSpacing = 30.0f;

struct CounterResources {
    kovolib::TEX_ID background = kovolib::kFailedTexture;
    kovolib::TEX_ID attacker = kovolib::kFailedTexture;  // attack type 0
    kovolib::TEX_ID shooter = kovolib::kFailedTexture;   // the other types
    kovolib::MDL_ID backgroundQuad = kovolib::kNoModel;
    kovolib::MDL_ID pipQuad = kovolib::kNoModel;
};

CounterResources& Resources() {
    static CounterResources resources;
    return resources;
}

}  // namespace

void AttackCounter::LoadResources() {
    CounterResources& r = Resources();
    kovolib::TextureManager& textures = kovolib::TextureManager::Instance();
    r.background = textures.Load("data/game/interface/attack_counter.bmp");
    r.attacker = textures.Load("data/game/interface/orlen_1.bmp");
    r.shooter = textures.Load("data/game/interface/orlen_2.bmp");
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    r.backgroundQuad = renderer.CreateModel2D(80.0f, 80.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    r.pipQuad = renderer.CreateModel2D(16.0f, 16.0f, 0.0f, 1.0f, 0.0f, 1.0f);
}

kovolib::TEX_ID AttackCounter::PictureFor(int32_t charaId, int32_t attackType) {
    // The id is tested before the attack type, so a slot filler gets the empty texture whatever
    // type its record holds.
    if (!IsPartyId(charaId)) return kovolib::kEmptyTexture;
    const CounterResources& r = Resources();
    return attackType == kAttacker ? r.attacker : r.shooter;
}

void AttackCounter::Init() {
    // The pips stay absent until the first Update reads the attack numbers, so a Draw before that
    // shows the background alone.
    for (auto& slot : pips_)
        for (int32_t& pip : slot) pip = kAbsent;
    for (kovolib::TEX_ID& picture : pictures_) picture = kovolib::kEmptyTexture;
    ChoosePictures();
    SetPosition(280.0f, 210.0f, 0.0f);
    AddFlags(kovolib::kFlagPostPass);
}

void AttackCounter::ChoosePictures() {
    for (int32_t i = 0; i < kPartySlots; ++i) {
        // A slot without a unit keeps the picture it had, which after Init is the empty texture.
        if (const BattleUnit* unit = current::GetPartyUnit(i))
            pictures_[i] = PictureFor(unit->GetStatusRecord().charaId, unit->GetStatusRecord().attackType);
    }
}

void AttackCounter::Update() {
    ChoosePictures();
    for (int32_t i = 0; i < kPartySlots; ++i) {
        const BattleUnit* unit = current::GetPartyUnit(i);
        // The slot's pips keep the states of the last update that found a unit.
        if (!unit) continue;
        const int32_t n = unit->GetStatusRecord().attacksPerTurn;
        const int32_t u = unit->GetAttacksUsed();
        // With n = 2 and u = 1, pip 0 is available (0 < 1), pip 1 is used and pip 2 is absent, so
        // a row is used up from its far end. If u exceeds n, the limit n - u is negative and the
        // pips below n all count as used.
        for (int32_t j = 0; j < kPipsPerSlot; ++j) pips_[i][j] = j >= n ? kAbsent : j < n - u ? kAvailable : kUsed;
    }
}

void AttackCounter::Draw() {
    // Only the drawing stops; Update does not test these states, so the pips are current when the
    // counter appears again.
    if (current::IsDodging() || current::IsVictory() || current::IsSpellRunning()) return;
    const CounterResources& r = Resources();
    DrawWidgetQuad(r.background, r.backgroundQuad, position_);
    for (int32_t i = 0; i < kPartySlots; ++i) {
        for (int32_t j = 0; j < kPipsPerSlot; ++j) {
            if (pips_[i][j] == kAbsent) continue;
            // The j + 1 puts the first pip one spacing past the row's offset: slot 0 with the
            // counter at x 280 gives 210, 240 and 270.
            const float x = position_.x + kRowOffsets[i].x + kPipSpacing * static_cast<float>(j + 1);
            const float y = position_.y + kRowOffsets[i].y;
            if (pips_[i][j] == kAvailable) {
                DrawWidgetQuad(pictures_[i], r.pipQuad, kovolib::Vec3(x, y, 0.0f));
            } else {
                DrawQuadSilhouette(pictures_[i], r.pipQuad, kovolib::MatrixTranslation(x, y, 0.0f), 0.5f);
            }
        }
    }
}

int32_t AttackCounter::GetPip(int32_t slot, int32_t pip) const {
    if (slot < 0 || slot >= kPartySlots || pip < 0 || pip >= kPipsPerSlot) return kAbsent;
    return pips_[slot][pip];
}

kovolib::TEX_ID AttackCounter::GetPipPicture(int32_t slot) const {
    return slot >= 0 && slot < kPartySlots ? pictures_[slot] : kovolib::kEmptyTexture;
}

}  // namespace palvo::battle
