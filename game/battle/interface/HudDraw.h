#pragma once
// Drawing steps the battle's interface objects share: their class meshes, the mesh instances they draw in the
// 2D interface space, pictures on 2D quads at an alpha, pictures on screen rectangles, and the dark silhouette
// of a picture; and the deleting of the parts they own by pointer. Main thread, inside the draw pass (the
// loads: inside the pool hooks).
#include <memory>

#include "engine/base/Math.h"
#include "engine/render/Model.h"
#include "engine/render/RenderManager.h"
#include "engine/render/SxMesh.h"
#include "engine/render/TextureManager.h"

namespace palvo::battle {

// A class mesh from the archives; null only when the graphics heap has no room. A missing file gives an empty
// mesh that draws nothing (logged by the mesh).
std::unique_ptr<kovolib::SxMesh> LoadClassMesh(const char* path);
// An instance of the mesh for the 2D interface: no depth test, standard alpha blending; null without a mesh or
// without room.
std::unique_ptr<kovolib::Model3D> NewInterfaceModel(kovolib::SxMesh* mesh);
// The instance under the 2D interface transform moved to the point.
void DrawInterfaceModel(kovolib::Model3D* model, const kovolib::Vec3& at);
// The picture on the quad under the 2D interface transform world, at the alpha (held to 0..1).
void DrawQuadAlpha(kovolib::TEX_ID texture, kovolib::MDL_ID quad, const kovolib::Matrix& world, float alpha);
// The picture's black silhouette at the alpha: the colour operation modulates the picture with the quad's black
// vertex colour, then goes back to the texture's colour. With the empty texture (which the device samples as
// white) the whole quad is black.
void DrawQuadSilhouette(kovolib::TEX_ID texture, kovolib::MDL_ID quad, const kovolib::Matrix& world, float alpha);
// The picture on a screen rectangle moved to the pixel (x, y), y down.
void DrawScreenRect(kovolib::TEX_ID texture, kovolib::ModelRect* rect, float x, float y);
// A centred rectangle of the size in screen pixels, the whole picture on it, opaque white; null without room.
kovolib::ModelRect* NewCentredScreenRect(float width, float height);

// Deletes a part owned by pointer (number, cursor, rectangle) and clears the pointer; null is fine.
template <class T>
void DeleteOwned(T*& part) {
    delete part;
    part = nullptr;
}

// A class picture on a centred 2D quad, loaded by a pool hook.
struct HudPicture {
    kovolib::TEX_ID picture = kovolib::kFailedTexture;
    kovolib::MDL_ID quad = kovolib::kNoModel;

    // The picture and a quad of the half sizes showing all of it.
    void Load(const char* path, float halfWidth, float halfHeight);
    // Opaque, centred on the point of the 2D interface space.
    void Draw(const kovolib::Vec3& at) const;
};

// A meter: the ground, the bar and the frame pictures on one quad 250 long with its corner at the left end.
struct MeterPictures {
    kovolib::TEX_ID ground = kovolib::kFailedTexture;
    kovolib::TEX_ID bar = kovolib::kFailedTexture;
    kovolib::TEX_ID frame = kovolib::kFailedTexture;
    kovolib::MDL_ID quad = kovolib::kNoModel;

    // The ground and frame every meter shares, the meter's own bar picture and a quad of the height.
    void Load(const char* barPath, float height);
    // Under world: the ground at three quarters of the alpha, the bar shortened from the right to percent of
    // its length, and the frame, both at the alpha.
    void Draw(const kovolib::Matrix& world, int32_t percent, float alpha) const;
};

// The screen dimmed behind a menu: the fade picture over the whole 800 x 600 screen at half alpha.
struct DimmedScreen {
    kovolib::TEX_ID picture = kovolib::kFailedTexture;
    kovolib::MDL_ID quad = kovolib::kNoModel;

    // The picture and the screen quad (its upper three quarters of the picture).
    void Load();
    // Leaves the 2D interface transform at the identity.
    void Draw() const;
};

}  // namespace palvo::battle
