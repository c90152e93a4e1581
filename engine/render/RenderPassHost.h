#pragma once
// What the full-screen passes use of the renderer that owns them: the matrices of the last world transform, the
// light, eye and fog values of the frame, the 2D and orthographic world transforms, drawing a model's vertex
// array, the shadow casters of the scene, the scene-begin switch of the frame, and the shared texture of the
// shimmer image. RenderManagerHost is the game's; tests bring their own.
#include <string>

#include "engine/base/Math.h"
#include "engine/render/SharedTextureRef.h"

namespace platform {
class Texture;
}

namespace kovolib {

class Model;

class RenderPassHost {
public:
    virtual ~RenderPassHost() = default;

    // world and world x view x projection of the last world transform.
    virtual const Matrix& GetWorld() const = 0;
    virtual const Matrix& GetWorldViewProjection() const = 0;
    // world := m x the fixed 2D view-orthographic matrix (pixels, origin at the screen centre, y up).
    virtual void SetWorld2D(const Matrix& m) = 0;
    // world := m, world x view x projection with the camera's orthographic projection.
    virtual void SetWorldOrtho(const Matrix& m) = 0;

    // (x, y, z) normalised, w 1.
    virtual const Vec4& GetLightDirection() const = 0;
    // (x, y, z) of the camera eye, w 1.
    virtual const Vec4& GetEyePosition() const = 0;
    virtual const Vec3& GetAmbient() const = 0;
    virtual const Vec3& GetLightColor() const = 0;
    virtual const Vec3& GetFogColor() const = 0;
    // (near, far).
    virtual Vec2 GetFogRange() const = 0;
    virtual bool IsFogOn() const = 0;

    // Whether clearing the frame also begins the scene (the blur pass runs a scene of its own meanwhile).
    virtual bool IsBeginSceneEnabled() const = 0;
    virtual void EnableBeginScene(bool enable) = 0;

    // Draws a model's vertex array (its format, primitive type and count, vertices and stride).
    virtual void DrawModel(Model* model) = 0;
    // Lets every drawn object that is neither dead nor hidden draw itself into the shadow map.
    virtual void DrawShadowCasters() = 0;

    // Releases the textures held by id, so that ids count from the start again.
    virtual void ResetTextures() = 0;
    // The shared texture entry of a file, one reference taken; empty (reported) when it cannot be read.
    virtual SharedTextureRef LoadSharedTexture(const std::string& path) = 0;
    // Gives the reference back and clears the holder's.
    virtual void ReleaseSharedTexture(SharedTextureRef* entry) = 0;
    // The entry's texture; null when it is gone.
    virtual platform::Texture* GetSharedTexture(SharedTextureRef entry) const = 0;
};

}  // namespace kovolib
