/*
 * Shows the party's spell cards while a spell is being selected. Init looks up each unit's card by
 * character id and card index and builds textured models from the shared meshes, so LoadResources
 * must have run first. Draw asks the board afresh each time: a slot with a card whose unit is
 * ready shows card and figure, the others a common placeholder. Models and texture references
 * belong to the object and go in OnRemove, while the meshes belong to the class and go in
 * ReleaseResources.
 */
#include "game/battle/interface/SpellCardInput.h"

#include <string>

#include "engine/render/RenderManager.h"
#include "engine/render/SxMesh.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/ObjectConstants.h"
#include "game/battle/BattleBoard.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/interface/HudDraw.h"
#include "game/data/CharaId.h"
#include "platform/RenderDevice.h"

namespace palvo::battle {
namespace {

constexpr const char* kFolder = "data/game/interface/";
constexpr const char* kNoFigure = "cos_dot_ff.tga";

// By character id 0..8: the card pictures of spell-card index 0 and 1 (null: no spell card) and the figure.
struct CardRow {
    const char* cards[2];
    const char* figure;
};
// The row number is the character id, so the rows must stay in id order; CardPicture and
// FigurePicture index the table without a search.
constexpr CardRow kCards[kLastPartyId + 1] = {
    {{nullptr, nullptr}, kNoFigure},
    {{"bt_spell_orlen_00.tga", "bt_spell_orlen_00.tga"}, "cos_dot_orlen_00.tga"},
    {{"bt_spell_vessa_00.tga", "bt_spell_vessa_all_00.tga"}, "cos_dot_vessa_00.tga"},
    {{"bt_spell_nivva_00.tga", "bt_spell_nivva_00.tga"}, "cos_dot_nivva_00.tga"},
    {{"bt_spell_quilla_00.tga", "bt_spell_quilla_00.tga"}, "cos_dot_quilla_00.tga"},
    {{"bt_spell_mirel_00.tga", "bt_spell_mirel_00.tga"}, "cos_dot_mirel_00.tga"},
    {{nullptr, nullptr}, kNoFigure},
    {{"bt_spell_fenna_00.tga", "bt_spell_fenna_00.tga"}, "cos_dot_fenna_00.tga"},
    {{nullptr, nullptr}, kNoFigure},
};

// Where each slot's card stands in the 2D interface space.
const kovolib::Vec3 kCardPlaces[kPartySlots] = {{-100.0f, 0.0f, 0.0f}, {0.0f, 100.0f, 0.0f}, {0.0f, -100.0f, 0.0f},
                                               {100.0f, 0.0f, 0.0f}};

struct OverlayMeshes {
    std::unique_ptr<kovolib::SxMesh> background;
    std::unique_ptr<kovolib::SxMesh> card;
    std::unique_ptr<kovolib::SxMesh> figure;
};

OverlayMeshes& Meshes() {
    static OverlayMeshes meshes;
    return meshes;
}

// A model of the mesh wearing the picture of the folder (held in *entry).
std::unique_ptr<kovolib::Model3D> DressedModel(kovolib::SxMesh* mesh, const char* picture,
                                               kovolib::SharedTextureRef* entry) {
    std::unique_ptr<kovolib::Model3D> model = NewInterfaceModel(mesh);
    if (!model) return nullptr;
    // A failed load still returns the model, just without this picture.
    if (kovolib::TextureManager::Instance().LoadShared(std::string(kFolder) + picture, entry, true))
        model->SetTextures(entry);
    return model;
}

void GiveBack(kovolib::SharedTextureRef& entry) {
    if (entry) kovolib::TextureManager::Instance().ReleaseShared(&entry);
}

}  // namespace

// Null stands both for an id or index outside the table and for a character whose row has no card,
// so callers need only one test.
const char* SpellCardInput::CardPicture(int32_t charaId, int32_t cardIndex) {
    if (charaId < 0 || charaId > kLastPartyId || cardIndex < 0 || cardIndex > 1) return nullptr;
    return kCards[charaId].cards[cardIndex];
}

// Unlike CardPicture, an id outside the table gets the placeholder figure here instead of null, so
// the result can go straight into a file name.
const char* SpellCardInput::FigurePicture(int32_t charaId) {
    return charaId >= 0 && charaId <= kLastPartyId ? kCards[charaId].figure : kNoFigure;
}

void SpellCardInput::LoadResources() {
    OverlayMeshes& m = Meshes();
    m.background = LoadClassMesh("data/game/interface/bt_m_spell_bg_00.sx");
    m.card = LoadClassMesh("data/game/interface/bt_m_spell_card_00.sx");
    m.figure = LoadClassMesh("data/game/interface/bt_m_spell_cos_00.sx");
}

void SpellCardInput::ReleaseResources() {
    OverlayMeshes& m = Meshes();
    m.background.reset();
    m.card.reset();
    m.figure.reset();
}

void SpellCardInput::Init() {
    OverlayMeshes& m = Meshes();
    background_ = NewInterfaceModel(m.background.get());
    for (int32_t i = 0; i < kPartySlots; ++i) {
        const BattleUnit* unit = current::GetPartyUnit(i);
        const int32_t id = unit ? unit->GetStatusRecord().charaId : chara::SYSTEM;
        // A card index outside the table is no card, so the slot shows the placeholder.
        const char* card = unit ? CardPicture(id, unit->GetSpellCardIndex()) : nullptr;
        // The card is chosen once, here; a card index that changes later does not alter the
        // picture.
        if (card) {
            cards_[i] = DressedModel(m.card.get(), card, &cardTextures_[i]);
            if (cards_[i]) cards_[i]->SetAnimating(true);
        }
        figures_[i] = DressedModel(m.figure.get(), card ? FigurePicture(id) : kNoFigure, &figureTextures_[i]);
    }
    // One model serves every slot without a ready card; Draw places it anew for each.
    placeholder_ = DressedModel(m.figure.get(), kNoFigure, &placeholderTexture_);
    AddFlags(kovolib::kFlagPostPass);
}

// The models go before the textures they wear, so no model is left with a picture already given
// back.
void SpellCardInput::OnRemove() {
    background_.reset();
    placeholder_.reset();
    GiveBack(placeholderTexture_);
    for (int32_t i = 0; i < kPartySlots; ++i) {
        cards_[i].reset();
        figures_[i].reset();
        GiveBack(cardTextures_[i]);
        GiveBack(figureTextures_[i]);
    }
}

void SpellCardInput::Update() {
    for (auto& card : cards_)
        if (card) card->AdvanceFrame();
}

void SpellCardInput::Draw() {
    if (!current::IsSpellSelect()) return;
    platform::RenderDevice* device = kovolib::RenderManager::Instance().GetDevice();
    if (!device) return;
    // Set only after both early returns, so a draw that changes the culling also reaches the last
    // line, which sets it to None.
    device->SetRenderState(platform::RS::CullMode, platform::Cull::CW);
    DrawInterfaceModel(background_.get(), kovolib::Vec3());
    for (int32_t i = 0; i < kPartySlots; ++i) {
        const BattleUnit* unit = current::GetPartyUnit(i);
        // Tested at every draw, so a card replaces the placeholder once its unit is ready and
        // gives way to it again when the unit no longer is.
        if (cards_[i] && unit && unit->IsSpellReady()) {
            DrawInterfaceModel(cards_[i].get(), kCardPlaces[i]);
            DrawInterfaceModel(figures_[i].get(), kCardPlaces[i]);
        } else {
            DrawInterfaceModel(placeholder_.get(), kCardPlaces[i]);
        }
    }
    device->SetRenderState(platform::RS::CullMode, platform::Cull::None);
}

// Tells whether Init built a card model for the slot, not whether the spell is ready.
bool SpellCardInput::HasCard(int32_t slot) const { return slot >= 0 && slot < kPartySlots && cards_[slot]; }

const kovolib::Model3D* SpellCardInput::GetCardModel(int32_t slot) const {
    return HasCard(slot) ? cards_[slot].get() : nullptr;
}

}  // namespace palvo::battle
