#pragma once
// A picture that floats up from a unit for 120 updates: it rises 28.5 pixels over 19 updates, settles back 4.9
// over the next 10 and then holds until it goes. Its position is in screen pixels (y down) from the unit's 2D
// hit centre, 20 below it. The base of the status labels and the level-up pictures (kind 4096, update key
// 1000, draw key 5000, drawn in the depth-sorted band).
#include <cstdint>

#include "engine/render/Model.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/Object.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::battle {

class RisingPicture : public kovolib::Object {
public:
    static constexpr int32_t kLifeUpdates = 120;

    RisingPicture() : Object(kKindEffect, kUpdateKeyEffect, kDrawKeyEffect) {}

    // Counter + 1 (n): before 20 it rises by 0.15 n, from 20 to 29 it sinks by 0.02 n; it kills itself at 120.
    void Update() override;

    int32_t GetFrameCounter() const { return frameCounter_; }

protected:
    // Counter 0; x := the owner's hit-centre x, y := its y + 20 (the origin without an owner); depth as given.
    void Begin(float depth);
    // The picture on the class's 128 x 32 screen rectangle centred on the position. The depth only orders the
    // picture among the depth-sorted objects: as a screen depth a unit's world depth would lie outside the
    // depth range and the picture would be clipped away.
    void DrawPicture(kovolib::TEX_ID picture, kovolib::ModelRect* rect) const;
    // The class's rectangle (the load hook): made once; the release hook deletes it (DeleteOwned).
    static void MakeRect(kovolib::ModelRect*& rect);

private:
    int32_t frameCounter_ = 0;
};

}  // namespace palvo::battle
