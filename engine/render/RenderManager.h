#pragma once
// The renderer: frames every frame of the game (BeginFrame, the object manager's draw, EndFrame), owns the
// basic lighting effect every textured 3D mesh is drawn with, the six full-screen passes, the state of the
// current frame (world matrices, light, fog, the active screen effect) and the model table behind MDL_ID.
// It sits on the graphics device wrapper, which owns the device, the camera matrices and the clear colour.
//
// A single instance (Instance); Shutdown releases everything it holds while the device still exists, in the
// program's shutdown order (scene end, effects, renderer, textures, archives, heaps).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Effect.h"
#include "engine/render/Model.h"

namespace platform {
class RenderDevice;
class Texture;
}  // namespace platform

namespace kovolib {

class GraphicsDevice;
class IEffectPlayer;
class SxMesh;
// The full-screen passes, each made by its Create*Pass call and driven from the hooks in
// engine/render/passes/RenderPasses.cpp, the one file that knows their classes.
class ScreenCapturePass;
class MonoTonePass;
class BlurPass;
class ShimmerPass;
class ShadowMapPass;
class BrightnessPass;

// Handle of a model in the renderer's table: 1, 2, 3 ... in order of creation, restarted by ReleaseModels.
using MDL_ID = int32_t;
constexpr MDL_ID kNoModel = -1;

// Screen-effect modes; kScreenEffectPending marks a mode whose begin step has not run yet.
enum ScreenEffectMode : uint32_t {
    kScreenEffectNone = 0,
    kScreenEffectCapture = 1,   // mosaic
    kScreenEffectMonoTone = 2,
    kScreenEffectBlur = 3,
    kScreenEffectShimmer = 4,
};
constexpr uint32_t kScreenEffectPending = 0x80000000u;

// The basic effect's archive entry and the names it is used by.
constexpr const char* kBasicEffectPath = "data/shader/sx_basic.fxb";

class RenderManager {
public:
    using Callback = void (*)();

    static RenderManager& Instance();

    // Keeps the device wrapper, installs the text code's device (RenderFontDevice), loads the basic effect
    // (reported and false when it is missing or does not build), clears the passes and flags, initialises the
    // particle-effect player and resets the state.
    bool Initialize(GraphicsDevice* device);
    // Releases the texts with their glyph pages (RenderFontDevice::Shutdown), the models, the capture, the
    // basic effect and the passes (each released, then deleted, in the order capture, monotone, blur,
    // shimmer, shadow map, brightness), empties the callbacks and forgets the device. Safe to call twice;
    // Initialize may follow.
    void Shutdown();

    // The six passes in their one order: blur, monotone, capture, shadow map, shimmer, brightness (start-up,
    // after Initialize), then their targets.
    void CreatePasses();
    // Each makes its pass once (a second call does nothing); a pass that fails to build stays absent and
    // its feature off.
    void CreateCapturePass();
    void CreateMonoTonePass();
    void CreateBlurPass();
    void CreateShimmerPass();
    void CreateShadowMapPass();
    void CreateBrightnessPass();

    // OnResetDevice, then no screen effect. Every scene start. False without a device wrapper.
    bool ResetState();
    // The standing render state, light, ambient and fog defaults, then the passes, the effect player and the
    // reset callbacks.
    void OnResetDevice();
    // Releases what depends on the device: the passes' targets, the capture, the effect player's objects,
    // then the lost callbacks. May run again while the device is still lost.
    void OnLostDevice();
    void AddLostCallback(Callback callback);
    void AddResetCallback(Callback callback);
    // Removes the first registration of the callback, if any.
    void RemoveLostCallback(Callback callback);
    void RemoveResetCallback(Callback callback);

    // Device check, the requested screen effect's begin step, the shadow-map pass, then the brightness
    // pass's scene or a plain clear. False (draw nothing) when the device cannot be restored.
    bool BeginFrame();
    // The brightness pass's compose (also when bloom was switched off after BeginFrame), the screen effect's
    // end step, the post-pass objects and effects, Present.
    void EndFrame();
    // Device check and clear without any pass (the loading screen's worker); the camera matrices and the
    // renderer's frame state stay as the main thread left them. False when the check fails.
    bool BeginSimpleFrame();
    void PresentOnly();

    // A whole frame: BeginFrame, the object manager's draw, EndFrame. While a held frame is asked for and
    // the main pass stands still (every object and effect it draws frozen by the update mask or still, none
    // come, gone or changed in its flags, no screen effect, shadows and bloom as they were), the first such
    // frame is drawn whole and its picture under the post pass kept; each later one shows that picture in
    // place of the passes and the main pass, then draws the post pass as usual. With a hold line in the main
    // pass (and bloom off) the picture is the one under the line, and the main pass from the line on is drawn
    // over it every frame before the post pass. False as BeginFrame.
    bool DrawFrame();
    // Asks for the held frame (a shop drawn in the post pass over the frozen field, the save list over the
    // camp menu); off lets the kept picture go. The picture also goes with a device loss or reset, the
    // scene's end and Shutdown.
    void SetFrameHold(bool on);
    bool IsFrameHoldOn() const { return holdOn_; }
    void DropHeldFrame();
    // Inspection (tests): a picture is kept; the frame being drawn, or the last one, showed it.
    bool hasHeldFrame() const { return heldFrame_ != nullptr && heldValid_; }
    bool showedHeldFrame() const { return showingHeld_; }

    // Mode 0 clears the effect at once (false). Another mode starts only when none runs (true, with its
    // begin step at the next BeginFrame); a request while one runs is refused (false).
    bool SetScreenEffect(uint32_t mode);
    uint32_t GetScreenEffect() const { return screenEffectMode_; }
    // The mode whose begin step ran in the frame being drawn (0 when none): its end step runs at EndFrame
    // even when the mode was cleared in between, so the frame never stays in the pass's target.
    uint32_t GetFrameScreenEffect() const { return frameScreenEffect_; }
    void SetShadowMapEnabled(bool on) { shadowOn_ = on; }
    void SetBrightnessEnabled(bool on) { bloomOn_ = on; }
    bool IsShadowMapEnabled() const { return shadowOn_; }
    bool IsBrightnessEnabled() const { return bloomOn_; }
    void FogOn();
    void FogOff();
    bool IsFogOn() const { return fogOn_; }
    // On only when asked for and the device offers multisampling.
    void SetMultisample(bool on);
    bool IsMultisampleOn() const { return multisampleOn_; }

    // Normalised, stored with w = 1.
    void SetLightDirection(const Vec3& direction);
    void SetAmbient(const Vec3& color) { ambient_ = color; }
    void SetLightColor(const Vec3& color) { lightColor_ = color; }
    void SetFogColor(const Vec3& color) { fogColor_ = color; }
    void SetFogNearFar(float nearDistance, float farDistance) {
        fogRange_[0] = nearDistance;
        fogRange_[1] = farDistance;
    }
    void SetEyePosition(const Vec3& eye) { eyePosition_ = Vec4{eye.x, eye.y, eye.z, 1.0f}; }
    void SetEyeDirection(const Vec3& direction) { eyeDirection_ = direction; }

    ScreenCapturePass* GetCapturePass() const { return capturePass_.get(); }
    MonoTonePass* GetMonoTonePass() const { return monoTonePass_.get(); }
    BlurPass* GetBlurPass() const { return blurPass_.get(); }
    ShimmerPass* GetShimmerPass() const { return shimmerPass_.get(); }
    ShadowMapPass* GetShadowPass() const { return shadowMapPass_.get(); }
    BrightnessPass* GetBrightnessPass() const { return brightnessPass_.get(); }
    // With bloom on: the brightness pass's end of scene, filter and compose into the current target.
    void FlushBrightness();
    // Whether the brightness pass has begun a scene that is not composed yet.
    bool IsBrightnessActive() const;
    bool IsBeginSceneEnabled() const { return beginSceneEnabled_; }
    void EnableBeginScene(bool on) { beginSceneEnabled_ = on; }

    const Vec3* GetAmbient() const { return &ambient_; }
    const Vec4* GetEyePosition() const { return &eyePosition_; }
    const Vec3& GetEyeDirection() const { return eyeDirection_; }
    const Vec4& GetLightDirection() const { return lightDirection_; }
    const Vec3& GetLightColor() const { return lightColor_; }
    const Vec3& GetFogColor() const { return fogColor_; }
    const float* GetFogNearFar() const { return fogRange_; }
    const Matrix& GetWorld() const { return world_; }
    const Matrix& GetWorldViewProjection() const { return worldViewProjection_; }
    // While a 3D model draws with the world x view x projection as its vertices' way to clip space, that
    // transform, so that its meshes can leave out what lies outside the view; null otherwise.
    const Matrix* GetMeshClip() const { return meshClip_; }
    GraphicsDevice* GetGraphicsDevice() const { return device_; }
    // The device drawn with; null before Initialize.
    platform::RenderDevice* GetDevice() const;
    Effect* GetBasicEffect() const { return basicEffect_.get(); }

    // ---- models ----
    MDL_ID CreateModel3D(SxMesh* mesh);
    MDL_ID CreateModel2D(float halfWidth, float halfHeight, float vTop, float vBottom, float uLeft, float uRight);
    MDL_ID CreateModel2DTopLeft(float width, float height, float vLow, float vHigh, float uLow, float uHigh);
    MDL_ID CreateModel2DBottom(float halfWidth, float halfHeight, float vTop, float vBottom, float uLeft,
                               float uRight);
    // The model of an id, or null.
    Model* GetModel(MDL_ID id) const;
    MDL_ID GetLastModelId() const { return lastModelId_; }
    size_t ModelCount() const { return models_.size(); }

    // The model's vertex array in one draw with whatever texture stage 0 holds. An unknown id reports
    // "Render Error::Not Found MDL_ID" and draws nothing.
    void DrawModelById(MDL_ID id);
    // A 2D quad drawn once with every vertex colour := alpha (0..1, x 255 truncated) in the alpha byte and
    // black, or := the colour; the vertices hold opaque black again afterwards.
    void DrawModelAlpha(MDL_ID id, float alpha);
    void DrawModelColor(MDL_ID id, uint32_t argb);
    // A model outside the table (passes, glyph strings, the loading screen, number fonts).
    void DrawModel(Model* model);
    // 3D draws: through the brightness pass while bloom is on, the shadow map while shadows are on, else the
    // basic effect.
    void DrawModel3D(MDL_ID id);
    void DrawModel3DShadowed(MDL_ID id);
    void DrawModel3DReceiveShadow(MDL_ID id);
    void DrawModel3DBasic(MDL_ID id);
    // Whether the model's draw leaves the same picture before or after another such draw (Model::DrawsOrderFree
    // with this device); false without the model or the device.
    bool DrawsOrderFree(MDL_ID id) const;
    void DrawModelShadowed(MDL_ID id);
    // Into the shadow map, only while shadows are on (otherwise nothing, not even a lookup).
    void DrawShadowCaster3D(MDL_ID id);
    void DrawShadowCaster(MDL_ID id);
    // The same for scenery, which stands still: the shadow map keeps its depth from frame to frame and draws it
    // again only when it (or the light) changed.
    void DrawSceneryShadowCaster3D(MDL_ID id);
    void DrawSceneryShadowCaster(MDL_ID id);

    // world := m x the fixed 2D camera (pixels, origin at the screen centre, y up); worldViewProjection stays.
    void SetWorld2D(const Matrix& m);
    // world := m; worldViewProjection := m x (view x perspective) or m x (view x orthographic).
    void SetWorld3D(const Matrix& m);
    void SetWorldOrtho(const Matrix& m);
    // A point through world x (view x projection) x the viewport matrix, divided by w: pixels from the
    // top-left corner, y down.
    Vec2 ProjectPerspective(const Matrix& world, const Vec3& point) const;
    Vec2 ProjectOrtho(const Matrix& world, const Vec3& point) const;

    // Deletes every model (ids restart at 1), releases the capture and destroys every particle effect.
    // Every scene end.
    void ReleaseModels();

    // ---- screen capture ----
    // Copies the back buffer, scaled by the factor in both directions (sizes truncated), into the capture
    // texture and encodes it as a BMP file image kept in memory, alpha forced opaque. An earlier capture is
    // released first; a size that cannot be made leaves no capture.
    void CaptureScreen(float scale);
    // Writes the last capture's BMP bytes to the path (replacing the file only after a complete write). False
    // (the old file untouched) without a capture or when the write fails, which is logged.
    bool WriteCaptureFile(const std::string& path);
    bool HasCapture() const { return !captureBuffer_.empty(); }
    const std::vector<uint8_t>& GetCaptureBuffer() const { return captureBuffer_; }
    platform::Texture* GetCaptureTexture() const { return captureTexture_.get(); }

private:
    // Both in passes/RenderPasses.cpp, where the pass classes are complete.
    RenderManager();
    ~RenderManager();
    RenderManager(const RenderManager&) = delete;
    RenderManager& operator=(const RenderManager&) = delete;

    // Takes the model into the table under the next id; kNoModel (logged) for a null model.
    MDL_ID AddModel(std::unique_ptr<Model> model);
    Model* FindModelOrReport(MDL_ID id) const;
    void DrawVertexArray(Model* model);
    // The basic effect around the model's own Draw, with the frame's matrices, light and fog.
    void DrawBasic(Model* model);
    // Writes one colour into every vertex of a 2D quad; false for another kind of model.
    static bool TintQuad(Model* model, uint32_t argb);
    // The quad of an id drawn once in the colour, then opaque black again (caller names the call in the log).
    void DrawTinted(MDL_ID id, uint32_t argb, const char* caller);
    // world := m; worldViewProjection := m x camera (m without a device wrapper).
    void SetWorldThrough(const Matrix& m, const Matrix* camera);
    // The point through world x camera x the viewport matrix, divided by w. Needs the device wrapper.
    Vec2 Project(const Matrix& world, const Vec3& point, const Matrix& camera) const;
    void DeleteModels();
    void ReleaseCapture();
    IEffectPlayer& Effects() const;

    // ---- pass hooks (passes/RenderPasses.cpp): each does nothing while its pass is null ----
    // The begin and end steps of a screen-effect mode (1 to 4).
    void BeginScreenEffectPass(uint32_t mode);
    void EndScreenEffectPass(uint32_t mode);
    void BeginShadowPass();
    void EndShadowPass();
    // True when the brightness pass began the scene on its own targets.
    bool BeginBrightnessPass();
    // The brightness pass's end of scene, filter and compose, whether bloom is still on or not.
    void FinishBrightnessPass();
    // True when a pass drew the model.
    bool DrawThroughBrightnessPass(Model* model, bool shadowed);
    bool DrawThroughShadowPass(Model* model, bool is3D);
    void DrawShadowCasterThroughPass(Model* model, bool is3D, bool scenery);
    void ResetPasses();
    void LosePasses();
    // Releases and deletes every pass, in the shutdown order.
    void DestroyPasses();

    GraphicsDevice* device_ = nullptr;
    Matrix world_;
    Matrix worldViewProjection_;
    const Matrix* meshClip_ = nullptr;
    Vec4 lightDirection_;
    Vec4 eyePosition_;
    Vec3 eyeDirection_;
    Vec3 ambient_;
    Vec3 lightColor_;
    Vec3 fogColor_;
    float fogRange_[2] = {0.0f, 0.0f};
    std::map<MDL_ID, std::unique_ptr<Model>> models_;
    MDL_ID lastModelId_ = 0;

    std::unique_ptr<Effect> basicEffect_;
    EffectHandle defShader_ = kNoHandle, fogShader_ = kNoHandle;
    EffectHandle worldParam_ = kNoHandle, wvpParam_ = kNoHandle, lightParam_ = kNoHandle,
                 ambientParam_ = kNoHandle, lightColorParam_ = kNoHandle, cameraPosParam_ = kNoHandle,
                 fogColorParam_ = kNoHandle, fogNearFarParam_ = kNoHandle;

    // The frame's start when it shows the kept picture (true), or marks the frame for keeping.
    bool BeginHeldFrame();
    void KeepHeldFrame();

    std::unique_ptr<platform::Texture> captureTexture_;
    // The held frame: the picture under the post pass, what the main pass was when it was kept, and this
    // frame's part in it.
    std::unique_ptr<platform::Texture> heldFrame_;
    uint64_t heldSignature_ = 0;
    bool heldValid_ = false;  // heldFrame_ holds the picture of heldSignature_
    uint64_t frameSignature_ = 0;
    bool holdOn_ = false;
    bool showingHeld_ = false;
    bool keepingHeld_ = false;
    bool heldAtLine_ = false;      // the main pass has a hold line this frame
    bool heldAtPostLine_ = false;  // the post pass has one (and the main pass none)
    std::vector<uint8_t> captureBuffer_;

    bool beginSceneEnabled_ = false;
    bool fogOn_ = false;
    bool shadowOn_ = false;
    bool bloomOn_ = false;
    bool multisampleOn_ = false;
    uint32_t screenEffectMode_ = kScreenEffectNone;
    uint32_t frameScreenEffect_ = kScreenEffectNone;

    std::unique_ptr<ScreenCapturePass> capturePass_;
    std::unique_ptr<MonoTonePass> monoTonePass_;
    std::unique_ptr<BlurPass> blurPass_;
    std::unique_ptr<ShimmerPass> shimmerPass_;
    std::unique_ptr<ShadowMapPass> shadowMapPass_;
    std::unique_ptr<BrightnessPass> brightnessPass_;

    std::vector<Callback> resetCallbacks_;
    std::vector<Callback> lostCallbacks_;
};

}  // namespace kovolib
