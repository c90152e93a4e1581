/*
 * Shows a character's standing portrait and moves it between hidden, active and dimmed through
 * short timed states, or lets it rise, fade and end. Select turns a face code into a body and a
 * face picture; Show, SetActive, SetInactive and Hide start a state, and Update counts its frames.
 * Draw first merges body and face in an off-screen target, so that the portrait can be blended as
 * a single quad. That target is one static texture shared by the instances and is refilled by each
 * draw with a face, so its content lasts only until the next such portrait.
 */
#include "game/widget/StandGraphic.h"

#include <cstring>
#include <memory>

#include "engine/render/GraphicsDevice.h"
#include "engine/base/SystemLog.h"
#include "game/data/CharaId.h"
#include "game/widget/FaceCode.h"
#include "game/widget/GraphicsRegistry.h"
#include "game/widget/WidgetDraw.h"
#include "platform/RenderDevice.h"

namespace palvo {
namespace {

constexpr float kPi = 3.14159265358979323846f;

std::unique_ptr<platform::Texture>& Target() {
    static std::unique_ptr<platform::Texture> target;
    return target;
}

// Emptying the pointer is also what lets CreateTarget make a new texture, as it keeps an existing
// one.
void ReleaseTarget() { Target().reset(); }

// Made again after a loss and at every scene start's reset; an existing target is kept.
void CreateTarget() {
    if (Target()) return;
    platform::RenderDevice* device = kovolib::RenderManager::Instance().GetDevice();
    // Without a device there is simply no target; Combine then fails and Draw falls back to the
    // body picture alone.
    if (!device) return;
    Target() = device->CreateTexture(StandGraphic::kTargetSize, StandGraphic::kTargetSize,
                                     platform::TextureFormat::A8R8G8B8, true);
    if (!Target()) kovolib::SystemLog::Instance().Printf("###Error::StandGraphic::LoadResources no render target");
}

void SetAddress(platform::RenderDevice* device, uint32_t mode) {
    device->SetSamplerState(0, platform::SS::AddressU, mode);
    device->SetSamplerState(0, platform::SS::AddressV, mode);
}

kovolib::TEX_ID LoadPicture(const std::string& name) {
    // An empty name and a failed load both end as kEmptyTexture rather than kNotLoaded, so
    // BodyPicture and FacePicture do not try the same slot again at each selection.
    if (name.empty()) return kovolib::kEmptyTexture;
    const kovolib::TEX_ID id = kovolib::TextureManager::Instance().Load(name);
    // A picture that does not load was reported by the texture manager; the slot stays empty.
    return id > 0 ? id : kovolib::kEmptyTexture;
}

}  // namespace

void StandGraphic::LoadResources() {
    CreateTarget();
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    renderer.AddLostCallback(&ReleaseTarget);
    renderer.AddResetCallback(&CreateTarget);
}

// The callbacks are taken out together with the target; a device reset after the release would
// otherwise create it again.
void StandGraphic::ReleaseResources() {
    ReleaseTarget();
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    renderer.RemoveLostCallback(&ReleaseTarget);
    renderer.RemoveResetCallback(&CreateTarget);
}

platform::Texture* StandGraphic::GetTarget() { return Target().get(); }

void StandGraphic::Init() {
    state_ = kHidden;
    character_ = 0;
    body_ = 0;
    frame_ = 0;
    velocity_.Clear();
    position_.Clear();
    side_ = 1;
    alpha_ = 0.0f;
    // With every slot empty, Draw shows nothing until LoadCharacter has supplied a body.
    for (kovolib::TEX_ID& id : bodies_) id = kovolib::kEmptyTexture;
    for (kovolib::TEX_ID& id : faces_) id = kovolib::kEmptyTexture;
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    bodyQuad_ = renderer.CreateModel2DBottom(kBodyHalf, kBodyHalf, 0.0f, 1.0f, 0.0f, 1.0f);
    faceQuad_ = renderer.CreateModel2DBottom(kFaceHalf, kFaceHalf, 0.0f, 1.0f, 0.0f, 1.0f);
    bodyPicture_ = kovolib::kEmptyTexture;
    facePicture_ = kovolib::kEmptyTexture;
}

// The registry drops its entry before the object is killed, so that it does not go on referring to
// a dead portrait.
void StandGraphic::Kill() {
    GraphicsRegistry::Instance().Forget(this);
    Object::Kill();
}

// An invalid id is logged and leaves the current character and pictures as they were.
void StandGraphic::LoadCharacter(int32_t chara) {
    if (!IsCharaId(chara)) {
        kovolib::SystemLog::Instance().Printf("StandGraphic::LoadCharacter Error::CHARA_ID %d", static_cast<int>(chara));
        return;
    }
    character_ = chara;
    for (kovolib::TEX_ID& id : bodies_) id = kNotLoaded;
    // The loop stops short of the extra slot faces_[kFaceCount], which keeps the empty texture
    // from Init; Select uses that slot for codes without a face.
    for (int32_t f = 0; f < kFaceCount; ++f) faces_[f] = kNotLoaded;
    bodyPicture_ = BodyPicture(0);
    facePicture_ = kovolib::kEmptyTexture;
}

// Pictures are loaded on first use and the id is kept in its slot, so a character costs only the
// bodies and faces that are really selected.
kovolib::TEX_ID StandGraphic::BodyPicture(int32_t b) {
    if (bodies_[b] == kNotLoaded) bodies_[b] = LoadPicture(CharaFileTable::Instance().Get(character_).portraitImages[b]);
    return bodies_[b];
}

kovolib::TEX_ID StandGraphic::FacePicture(int32_t f) {
    if (faces_[f] == kNotLoaded) faces_[f] = LoadPicture(CharaFileTable::Instance().Get(character_).faceImages[f]);
    return faces_[f];
}

// Face code 30 gives body 3 and face 17, so slot 3 of the bodies and slot 17 of the faces are
// fetched. A code out of range returns false before anything is changed, and the portrait keeps
// its look.
bool StandGraphic::Select(int32_t faceCode) {
    FaceSelection pick;
    if (!SelectFace(faceCode, &pick)) {
        kovolib::SystemLog::Instance().Printf("StandGraphic::Select Error::face code %d", static_cast<int>(faceCode));
        return false;
    }
    body_ = pick.body;
    bodyPicture_ = BodyPicture(pick.body);
    facePicture_ = pick.face >= 0 ? FacePicture(pick.face) : faces_[kFaceCount];
    return true;
}

// The count restarts with the state; a leftover frame number would cut the new transition short
// and start its blend partway.
void StandGraphic::Enter(int32_t state) {
    state_ = state;
    frame_ = 0;
}

bool StandGraphic::Show(int32_t faceCode) {
    if (!Select(faceCode)) return false;
    // An active portrait only swaps its pictures, so a change of expression does not fade it in
    // again. SetActive follows the same rule.
    if (state_ != kActive) Enter(kAppearing);
    return true;
}

bool StandGraphic::SetActive(int32_t faceCode) {
    if (!Select(faceCode)) return false;
    if (state_ != kActive) Enter(kBrightening);
    return true;
}

void StandGraphic::SetInactive() {
    if (state_ != kDimmed) Enter(kDimming);
}

void StandGraphic::Hide() {
    if (state_ == kHidden) return;
    // The choice rests on the order of the state values: those up to kLeaving fade out at normal
    // colour, those after it fade out dark. Renumbering the states would change which exit is
    // taken.
    Enter(state_ <= kLeaving ? kLeaving : kLeavingDimmed);
}

// The opacity is not reset here, so a rise begins from the current alpha_, which is 0 after Init.
void StandGraphic::StartRising(int32_t state) { Enter(state); }

// Tells whether the picture is at rest and condenses what it looks like into one number, so a
// caller can compare it with an earlier one. Equal looks give equal numbers, though different
// looks could in principle collide. The frame count is left out because it runs on in the resting
// states without affecting what is drawn. A null look asks for the yes or no only.
bool StandGraphic::IsStill(uint64_t* look) const {
    if (state_ != kHidden && state_ != kActive && state_ != kDimmed) return false;
    uint32_t alphaBits = 0, x = 0, y = 0;
    // The floats are copied bit by bit, so even the smallest change of opacity or position counts.
    std::memcpy(&alphaBits, &alpha_, sizeof alphaBits);
    std::memcpy(&x, &position_.x, sizeof x);
    std::memcpy(&y, &position_.y, sizeof y);
    uint64_t h = static_cast<uint32_t>(state_);
    for (uint64_t v : {static_cast<uint64_t>(character_), static_cast<uint64_t>(body_),
                       static_cast<uint64_t>(bodyPicture_), static_cast<uint64_t>(facePicture_), uint64_t{side_},
                       uint64_t{alphaBits}, uint64_t{x}, uint64_t{y}})
        h = h * 1099511628211ull ^ v;
    if (look) *look = h;
    return true;
}

void StandGraphic::Update() {
    ++frame_;
    // Side 1 stands on the left and steps the other way.
    const float sideX = side_ == 1 ? -1.0f : 1.0f;
    switch (state_) {
    case kDimming:
        if (frame_ < kStateFrames) position_ += kovolib::Vec3(-sideX, -1.0f, 0.0f);
        break;
    case kBrightening:
        if (frame_ < kStateFrames) position_ += kovolib::Vec3(sideX, 1.0f, 0.0f);
        break;
    case kRisingRight:
    case kRisingLeft:
        position_.y += 1.0f;
        // Starting from 0, the opacity reaches its cap of 0.9 on the 28th frame and holds it until
        // frame 74. From frame 75 it falls by 0.0166 a frame and is used up after 55 steps, on
        // frame 129, where the object ends itself.
        if (frame_ < 75) {
            alpha_ += 0.0333f;
            if (alpha_ > 0.9f) alpha_ = 0.9f;
        } else {
            alpha_ -= 0.0166f;
            if (alpha_ <= 0.0f) Kill();
        }
        // Leaving before the wrap at the end lets the count run on past kStateFrames; wrapped, it
        // would start over at every kStateFrames and upset the timing above.
        return;
    default:
        break;
    }
    if (frame_ >= kStateFrames) {
        switch (state_) {
        case kAppearing:
        case kBrightening:
            state_ = kActive;
            break;
        case kLeaving:
        case kLeavingDimmed:
            state_ = kHidden;
            break;
        case kDimming:
            state_ = kDimmed;
            break;
        default:
            break;
        }
    }
    // A finished transition enters its resting state with frame 0, and in a resting state the
    // count cycles instead of growing without end.
    frame_ %= kStateFrames;
}

// Draws the body and then the face into the shared target and returns true when the target holds
// the portrait. False means that nothing was touched.
bool StandGraphic::Combine() {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    platform::RenderDevice* device = renderer.GetDevice();
    kovolib::GraphicsDevice* graphics = renderer.GetGraphicsDevice();
    platform::Texture* target = GetTarget();
    if (!device || !graphics || !target) return false;
    // Where the face picture's bottom centre sits, from the body picture's bottom centre, y up.
    const kovolib::Vec2 face = CharaFileTable::Instance().Get(character_).portraitOffsets[body_];

    // The running scene is closed before the targets are switched and a new one is begun for the
    // portrait; the same happens in reverse at the end, so the caller is inside a scene again.
    device->EndScene();
    // Both targets and the depth buffer are put back afterwards; a second target (the bloom pass's) is
    // unbound meanwhile so that the portrait is not drawn into it as well.
    platform::Texture* savedTarget = device->GetRenderTarget(0);
    platform::Texture* savedSecond = device->GetRenderTarget(1);
    platform::DepthSurface* savedDepth = device->GetDepthSurface();
    device->SetRenderTarget(0, target);
    device->SetRenderTarget(1, nullptr);
    device->SetDepthSurface(nullptr);
    device->Clear(platform::kClearTarget | platform::kClearZBuffer | platform::kClearStencil, 0x00000000u, 1.0f, 0);
    device->BeginScene();
    const float size = static_cast<float>(kTargetSize);
    // The projection spans kTargetSize units each way, so one unit covers one texel of the target.
    const kovolib::Matrix camera =
        kovolib::MatrixMultiply(*graphics->GetView2DMatrix(), kovolib::MatrixOrthoLH(size, size, 1.0f, 800.0f));
    const auto draw = [&](kovolib::TEX_ID picture, kovolib::MDL_ID quad, float x, float y) {
        // View and projection are already multiplied in, so the matrix handed over as World
        // carries the whole transform.
        const kovolib::Matrix world = kovolib::MatrixMultiply(kovolib::MatrixTranslation(x, y, 0.0f), camera);
        device->SetTransform(platform::RenderDevice::TransformType::World, &world.m[0][0]);
        SetWidgetTexture(picture);
        renderer.DrawModelById(quad);
    };
    // The quads stand on their bottom centre, so lowering the body by kBodyHalf centres it in the
    // target. The face is lowered equally to keep its offset: with an offset of (10, 300) it
    // stands at x 10, y 300 - kBodyHalf. It comes second so that it covers the body.
    draw(bodyPicture_, bodyQuad_, 0.0f, -kBodyHalf);
    draw(facePicture_, faceQuad_, face.x, face.y - kBodyHalf);
    device->EndScene();
    device->SetRenderTarget(0, savedTarget);
    device->SetRenderTarget(1, savedSecond);
    device->SetDepthSurface(savedDepth);
    device->BeginScene();
    return true;
}

void StandGraphic::Draw() {
    if (bodyPicture_ == kovolib::kEmptyTexture || state_ == kHidden) return;
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    platform::RenderDevice* device = renderer.GetDevice();
    if (!device) return;
    // Clamping keeps filtering at the picture's edge from mixing in texels of the opposite edge;
    // wrapping is set again after the draw for whatever follows.
    SetAddress(device, platform::TAddress::Clamp);
    // A portrait without a face skips the target switches altogether and is drawn straight from
    // its body picture.
    if (facePicture_ != kovolib::kEmptyTexture && Combine()) {
        kovolib::TextureManager::Instance().SetTexture(GetTarget());
    } else {
        SetWidgetTexture(bodyPicture_);
    }
    kovolib::Matrix world = kovolib::MatrixTranslation(position_.x, position_.y, position_.z);
    // The half turn about the vertical axis mirrors the portrait and has to come before the
    // translation. In the other order a portrait at x 200 would land at x -200.
    if (side_ == 0) world = kovolib::MatrixMultiply(kovolib::MatrixRotationY(kPi), world);
    // This must follow Combine, which overwrites the device's World transform with its own.
    renderer.SetWorld2D(world);
    DrawByState();
    SetAddress(device, platform::TAddress::Wrap);
}

// AddSigned adds the two colour arguments and subtracts one half, which darkens the picture
// wherever the second is below one half. The stage goes back to SelectArg1 so that the normal
// draws that follow are unaffected. Draw has already checked the device.
void StandGraphic::DrawDark(float alpha) {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    platform::RenderDevice* device = renderer.GetDevice();
    device->SetTextureStageState(0, platform::TSS::ColorOp, platform::TOP::AddSigned);
    if (alpha >= 1.0f) {
        renderer.DrawModelById(bodyQuad_);
    } else {
        renderer.DrawModelAlpha(bodyQuad_, alpha);
    }
    device->SetTextureStageState(0, platform::TSS::ColorOp, platform::TOP::SelectArg1);
}

void StandGraphic::DrawByState() {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    // Each frame is worth a tenth of the blend, so frame 3 gives 0.3.
    const float step = static_cast<float>(frame_) * 0.1f;
    switch (state_) {
    case kAppearing:
        renderer.DrawModelAlpha(bodyQuad_, step);
        break;
    case kActive:
        renderer.DrawModelById(bodyQuad_);
        break;
    case kLeaving:
        renderer.DrawModelAlpha(bodyQuad_, 1.0f - step);
        break;
    case kDimming:
        // Dimming crossfades two copies: at frame 3 the dark one is drawn at 0.3 and the normal
        // one over it at 0.7. Brightening runs the same blend the other way.
        DrawDark(step);
        renderer.DrawModelAlpha(bodyQuad_, 1.0f - step);
        break;
    case kDimmed:
        DrawDark(1.0f);
        break;
    case kBrightening:
        DrawDark(1.0f - step);
        renderer.DrawModelAlpha(bodyQuad_, step);
        break;
    case kLeavingDimmed:
        DrawDark(1.0f - step);
        break;
    case kRisingRight:
    case kRisingLeft:
        // Rising uses the opacity kept by Update, since its frame count goes far beyond the range
        // that step is meant for.
        renderer.DrawModelAlpha(bodyQuad_, alpha_);
        break;
    default:
        break;
    }
}

}  // namespace palvo
