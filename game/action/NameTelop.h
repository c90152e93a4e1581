#pragma once
// A picture shown in the middle of the screen for five seconds: it fades in over 120 frames, stays, fades out
// over the last 60 and removes itself on the update that counts 301. The event command TELOP creates it (a pool
// of one, reserved by the field controller) and names the picture.
#include <cstdint>
#include <string>

#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/Object.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::action {

class NameTelop final : public kovolib::Object {
public:
    static constexpr int32_t kLifeFrames = 300;

    NameTelop() : Object(kKindMessageWindow, kUpdateKeyMessage, kDrawKeyMessage) {}

    // At the screen centre, frame 0.
    void Init() override;
    void Update() override;
    void Draw() override;

    // The picture from the archives on a centred 250 x 500 quad.
    void SetPicture(const std::string& path);

    // The alpha at a frame count: in over 120 frames, 1 until 240, out by 300.
    static float AlphaAt(int32_t frame);
    int32_t frame() const { return frame_; }

private:
    int32_t frame_ = 0;
    kovolib::TEX_ID texture_ = kovolib::kFailedTexture;
    kovolib::MDL_ID model_ = kovolib::kNoModel;
};

}  // namespace palvo::action
