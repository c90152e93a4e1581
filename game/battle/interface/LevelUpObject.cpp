/*
 * Draws the level-up picture from one texture and one rectangle that all its objects share, so
 * both must be loaded before the first draw.
 */
#include "game/battle/interface/LevelUpObject.h"

#include "game/battle/interface/HudDraw.h"

namespace palvo::battle {
namespace {

struct PictureResources {
    kovolib::TEX_ID picture = kovolib::kFailedTexture;
    kovolib::ModelRect* rect = nullptr;
};

PictureResources& Resources() {
    static PictureResources resources;
    return resources;
}

}  // namespace

void LevelUpObject::LoadResources() {
    PictureResources& r = Resources();
    r.picture = kovolib::TextureManager::Instance().Load("data/game/interface/levelup.bmp");
    MakeRect(r.rect);
}

void LevelUpObject::ReleaseResources() { DeleteOwned(Resources().rect); }

// Subtracting 0.1 brings the picture nearer: an owner at depth 5 gives 4.9.
void LevelUpObject::Init() { Begin(GetOwner() ? GetOwner()->GetPosition().z - 0.1f : 0.0f); }

void LevelUpObject::Draw() { DrawPicture(Resources().picture, Resources().rect); }

}  // namespace palvo::battle
