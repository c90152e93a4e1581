#pragma once
// The passes' view of the game's renderer: the RenderManager's frame values and world transforms, its vertex-
// array draw, the object manager's draw-shadow pass and the texture manager's shared entries.
#include "engine/render/RenderPassHost.h"

namespace kovolib {

class RenderManagerHost final : public RenderPassHost {
public:
    static RenderManagerHost& Instance();

    const Matrix& GetWorld() const override;
    const Matrix& GetWorldViewProjection() const override;
    void SetWorld2D(const Matrix& m) override;
    void SetWorldOrtho(const Matrix& m) override;
    const Vec4& GetLightDirection() const override;
    const Vec4& GetEyePosition() const override;
    const Vec3& GetAmbient() const override;
    const Vec3& GetLightColor() const override;
    const Vec3& GetFogColor() const override;
    Vec2 GetFogRange() const override;
    bool IsFogOn() const override;
    bool IsBeginSceneEnabled() const override;
    void EnableBeginScene(bool enable) override;
    void DrawModel(Model* model) override;
    void DrawShadowCasters() override;
    void ResetTextures() override;
    SharedTextureRef LoadSharedTexture(const std::string& path) override;
    void ReleaseSharedTexture(SharedTextureRef* entry) override;
    platform::Texture* GetSharedTexture(SharedTextureRef entry) const override;

private:
    RenderManagerHost() = default;
};

}  // namespace kovolib
