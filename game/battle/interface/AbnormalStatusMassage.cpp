/*
 * Loads two label bitmaps and a rectangle into one function-level static, which the labels share,
 * while each label keeps only its own picture choice. LoadResources must run before drawing,
 * because until then the ids are kFailedTexture and the rectangle is null.
 */
#include "game/battle/interface/AbnormalStatusMassage.h"

#include "game/battle/interface/HudDraw.h"

namespace palvo::battle {
namespace {

struct LabelResources {
    kovolib::TEX_ID pictures[2] = {kovolib::kFailedTexture, kovolib::kFailedTexture};
    kovolib::ModelRect* rect = nullptr;
};

LabelResources& Resources() {
    static LabelResources resources;
    return resources;
}

}  // namespace

void AbnormalStatusMassage::LoadResources() {
    LabelResources& r = Resources();
    kovolib::TextureManager& textures = kovolib::TextureManager::Instance();
    r.pictures[kBadStatus] = textures.Load("data/game/interface/badstatus.bmp");
    r.pictures[kGoodStatus] = textures.Load("data/game/interface/goodstatus.bmp");
    MakeRect(r.rect);
}

void AbnormalStatusMassage::ReleaseResources() { DeleteOwned(Resources().rect); }

void AbnormalStatusMassage::Init() {
    Begin(0.0f);
    picture_ = kBadStatus;
}

void AbnormalStatusMassage::Draw() {
    const LabelResources& r = Resources();
    // Any value other than kGoodStatus falls back to the bad-status entry, so the index stays
    // within the two pictures.
    DrawPicture(r.pictures[picture_ == kGoodStatus ? kGoodStatus : kBadStatus], r.rect);
}

}  // namespace palvo::battle
