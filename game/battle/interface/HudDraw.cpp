/*
 * Loads and draws the pictures, meshes and meters of the battle interface. Quad drawing goes
 * through DrawQuadAlpha, which sets the world transform and the texture before the draw call,
 * because both are renderer state that the draw reads. The structs hold handles that their Load
 * fills in, so Load has to run before Draw. Models and rectangles are checked for null, and a part
 * that could not be made is skipped.
 */
#include "game/battle/interface/HudDraw.h"

#include "game/widget/WidgetDraw.h"
#include "platform/RenderDevice.h"

namespace palvo::battle {
namespace {

constexpr uint32_t kStandardAlphaBlend = 1;

}  // namespace

std::unique_ptr<kovolib::SxMesh> LoadClassMesh(const char* path) {
    return std::unique_ptr<kovolib::SxMesh>(new kovolib::SxMesh(path));
}

std::unique_ptr<kovolib::Model3D> NewInterfaceModel(kovolib::SxMesh* mesh) {
    if (!mesh) return nullptr;
    std::unique_ptr<kovolib::Model3D> model(new kovolib::Model3D(mesh));
    if (!model) return nullptr;
    // Interface meshes lie flat in the 2D space: a depth test against the scene behind them would cut them.
    model->SetZEnable(0);
    model->SetBlendMode(kStandardAlphaBlend);
    return model;
}

void DrawInterfaceModel(kovolib::Model3D* model, const kovolib::Vec3& at) {
    if (!model) return;
    // The point becomes the whole transform, so nothing set by an earlier draw carries over to the
    // model.
    kovolib::RenderManager::Instance().SetWorld2D(kovolib::MatrixTranslation(at.x, at.y, at.z));
    model->Draw();
}

void DrawQuadAlpha(kovolib::TEX_ID texture, kovolib::MDL_ID quad, const kovolib::Matrix& world, float alpha) {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    renderer.SetWorld2D(world);
    SetWidgetTexture(texture);
    renderer.DrawModelAlpha(quad, alpha);
}

void DrawQuadSilhouette(kovolib::TEX_ID texture, kovolib::MDL_ID quad, const kovolib::Matrix& world, float alpha) {
    platform::RenderDevice* device = kovolib::RenderManager::Instance().GetDevice();
    if (!device) return;
    device->SetTextureStageState(0, platform::TSS::ColorOp, platform::TOP::Modulate);
    DrawQuadAlpha(texture, quad, world, alpha);
    // The stage state outlives this draw; left on Modulate, it would blacken later pictures drawn
    // on quads with black vertices.
    device->SetTextureStageState(0, platform::TSS::ColorOp, platform::TOP::SelectArg1);
}

void DrawScreenRect(kovolib::TEX_ID texture, kovolib::ModelRect* rect, float x, float y) {
    if (!rect) return;
    SetWidgetTexture(texture);
    rect->Transform(kovolib::MatrixTranslation(x, y, 0.0f));
    kovolib::RenderManager::Instance().DrawModel(rect);
}

kovolib::ModelRect* NewCentredScreenRect(float width, float height) {
    kovolib::ModelRect* rect = new kovolib::ModelRect();
    // The sides lie evenly about the origin, so moving the rectangle puts its centre on the target
    // pixel: 64 x 64 spans -32..32, and at (100, 50) it covers x 68..132 and y 18..82.
    if (rect) rect->SetRect(-height / 2.0f, height / 2.0f, -width / 2.0f, width / 2.0f, 0.0f, 1.0f, 0.0f, 1.0f,
                            0xFFFFFFFFu);
    return rect;
}

void HudPicture::Load(const char* path, float halfWidth, float halfHeight) {
    picture = kovolib::TextureManager::Instance().Load(path);
    quad = kovolib::RenderManager::Instance().CreateModel2D(halfWidth, halfHeight, 0.0f, 1.0f, 0.0f, 1.0f);
}

void HudPicture::Draw(const kovolib::Vec3& at) const { DrawWidgetQuad(picture, quad, at); }

void MeterPictures::Load(const char* barPath, float height) {
    kovolib::TextureManager& textures = kovolib::TextureManager::Instance();
    ground = textures.Load("data/game/interface/meter_ground.bmp");
    bar = textures.Load(barPath);
    frame = textures.Load("data/game/interface/meter_frame.bmp");
    quad = kovolib::RenderManager::Instance().CreateModel2DTopLeft(250.0f, height, 1.0f, 0.0f, 0.0f, 1.0f);
}

void MeterPictures::Draw(const kovolib::Matrix& world, int32_t percent, float alpha) const {
    // The ground is drawn first, under the bar and the frame; at alpha 0.8 it gets 0.6.
    DrawQuadAlpha(ground, quad, world, alpha * 0.75f);
    // The quad's corner is at the bar's left end, so scaling it shortens it from the right.
    const float share = static_cast<float>(percent) / 100.0f;
    // The scaling comes before world, so only the quad's length shrinks and not the meter's
    // position: 40 percent of 250 leaves 100. The percentage is used as given, and above 100 the
    // bar would run past the frame.
    DrawQuadAlpha(bar, quad, kovolib::MatrixMultiply(kovolib::MatrixScaling(share, 1.0f, 1.0f), world), alpha);
    DrawQuadAlpha(frame, quad, world, alpha);
}

void DimmedScreen::Load() {
    picture = kovolib::TextureManager::Instance().Load("data/system/fade.bmp");
    quad = kovolib::RenderManager::Instance().CreateModel2D(400.0f, 300.0f, 0.0f, 0.75f, 0.0f, 1.0f);
}

void DimmedScreen::Draw() const {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    // The quad already spans the screen around the origin; a transform left by an earlier draw
    // would shift the dimming.
    renderer.SetWorld2D(kovolib::Matrix::Identity());
    SetWidgetTexture(picture);
    renderer.DrawModelAlpha(quad, 0.5f);
}

}  // namespace palvo::battle
