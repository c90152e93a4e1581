/*
 * Keeps the background texture and its quad in one static pair that LoadResources fills and Draw
 * reads, so the loading has to come before the first Draw.
 */
#include "game/skate/SkateField.h"

#include "game/widget/WidgetDraw.h"

namespace palvo::skate {
namespace {

struct FieldPicture {
    kovolib::TEX_ID picture = 0;
    kovolib::MDL_ID quad = kovolib::kNoModel;
};

FieldPicture& Picture() {
    static FieldPicture picture;
    return picture;
}

}  // namespace

void SkateField::LoadResources() {
    Picture().picture = kovolib::TextureManager::Instance().Load("data/skate/bg.bmp");
    Picture().quad = kovolib::RenderManager::Instance().CreateModel2D(400.0f, 300.0f, 0.0f, 0.75f, 0.0f, 1.0f);
}

void SkateField::Draw() { DrawWidgetQuad(Picture().picture, Picture().quad, kovolib::Vec3(0.0f, 0.0f, 0.0f)); }

}  // namespace palvo::skate
