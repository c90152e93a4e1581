#pragma once
// One character portrait on screen: a large half-body picture with a changeable face, shown beside the message
// window, in the camp menu and as the rising portrait of a spell card. It appears, is active, dims, brightens
// and leaves over ten frames each; a rising portrait floats up, fades in and out and removes itself.
//
// A body with a face is first combined into one shared 512 x 512 render target in the middle of the frame,
// then drawn like a plain body: mirrored about the vertical axis on side 0, as stored on side 1. The dark look
// of a dimmed portrait is the picture less half its brightness (texture stage 0 adding signed).
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/render/Model.h"
#include "engine/scene/Object.h"
#include "engine/scene/ObjectConstants.h"
#include "game/object/GameObjectKeys.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "game/data/CharaFileTable.h"

namespace platform {
class Texture;
}

namespace palvo {

class StandGraphic : public kovolib::Object {
public:
    enum State : int32_t {
        kHidden = 0,
        kAppearing = 1,
        kActive = 2,
        kLeaving = 3,
        kDimming = 4,
        kDimmed = 5,
        kBrightening = 6,
        kLeavingDimmed = 7,
        kRisingRight = 8,  // the spell-card portraits: float up, fade in, fade out, gone
        kRisingLeft = 9,
    };
    static constexpr int32_t kStateFrames = 10;
    static constexpr int32_t kTargetSize = 512;
    static constexpr float kBodyHalf = 256.0f;
    static constexpr float kFaceHalf = 64.0f;

    StandGraphic() : Object(palvo::kKindPortrait, palvo::kUpdateKeyPortrait, palvo::kDrawKeyPortrait) {}

    // The shared render target (with device-lost and device-reset callbacks on the renderer); the release hook
    // frees it and takes the callbacks back.
    static void LoadResources();
    static void ReleaseResources();
    // The shared target; null without a device or when it could not be made.
    static platform::Texture* GetTarget();

    // Hidden, no character, side 1 (as stored), every picture slot empty, its own two quads.
    void Init() override;
    void Update() override;
    void Draw() override;
    // Still while hidden, active or dimmed: its picture then changes only by a call from outside.
    bool IsStill(uint64_t* look) const override;
    // Clears the registry's entry and slot that hold this portrait first.
    void Kill() override;

    // Takes the character (0..40; others are refused) with body 0 shown, loaded now, and no face. Its other
    // pictures, as the character file table names them, are loaded when a face code first shows them: a
    // character has 54 of them (some 9 MB as textures) and a scene shows few.
    void LoadCharacter(int32_t chara);
    // Each selects the body and face of the face code (0..60; false and nothing done for others), then appears
    // (unless active) or brightens (unless active).
    bool Show(int32_t faceCode);
    bool SetActive(int32_t faceCode);
    // Dims unless dimmed.
    void SetInactive();
    // Leaves (from states 1 to 3) or leaves dimmed (from 4 on); nothing when hidden.
    void Hide();
    // 0: mirrored; 1: as stored.
    void SetSide(uint8_t side) { side_ = side; }
    // Starts the rising fade (state 8 or 9).
    void StartRising(int32_t state);

    int32_t GetState() const { return state_; }
    int32_t GetFrameCount() const { return frame_; }
    int32_t GetCharacter() const { return character_; }
    int32_t GetBody() const { return body_; }
    kovolib::TEX_ID GetBodyPicture() const { return bodyPicture_; }
    kovolib::TEX_ID GetFacePicture() const { return facePicture_; }
    // kNotLoaded until a face code has shown the picture.
    kovolib::TEX_ID GetBodySlot(int32_t body) const { return bodies_[body]; }
    kovolib::TEX_ID GetFaceSlot(int32_t face) const { return faces_[face]; }
    static constexpr kovolib::TEX_ID kNotLoaded = 0;
    uint8_t GetSide() const { return side_; }
    float GetAlpha() const { return alpha_; }

private:
    bool Select(int32_t faceCode);
    // The picture of body slot b or face slot f, loaded when it was not.
    kovolib::TEX_ID BodyPicture(int32_t b);
    kovolib::TEX_ID FacePicture(int32_t f);
    void Enter(int32_t state);
    // The body and face combined into the shared target; false when there is no target to combine into.
    bool Combine();
    // The quad with whatever texture stage 0 holds, as the state shows it, at the portrait's place.
    void DrawByState();
    void DrawDark(float alpha);

    int32_t frame_ = 0;
    int32_t character_ = 0;
    int32_t body_ = 0;
    int32_t state_ = kHidden;
    kovolib::TEX_ID bodies_[kPortraitCount] = {};
    kovolib::TEX_ID faces_[kFaceCount + 1] = {};  // the last always empty: face code 0
    kovolib::MDL_ID bodyQuad_ = kovolib::kNoModel;
    kovolib::MDL_ID faceQuad_ = kovolib::kNoModel;
    kovolib::TEX_ID bodyPicture_ = kovolib::kEmptyTexture;
    kovolib::TEX_ID facePicture_ = kovolib::kEmptyTexture;
    uint8_t side_ = 1;
    float alpha_ = 0.0f;
};

}  // namespace palvo
