/*
 * Draws the scenery and walls standing in front of the characters, then lets the field draw its
 * caption over them. Init comes first: it empties the lists, and StartFront then fills the model
 * lists. EnterArea replaces the walls for each area, and both drawing passes pick models from
 * those lists by the area's background type and the walls' indices.
 */
#include "game/action/FieldFrontBase.h"

#include "game/data/MapData.h"
#include "platform/RenderDevice.h"

namespace palvo::action {

void FieldFrontBase::Init() {
    backgroundScale_ = 10.0f;
    walls_.clear();
    frontModels_.clear();
    wallModels_.clear();
    // An owner of another type gives a null field; Draw then leaves the caption out.
    field_ = kovolib::ObjectHandle<FieldBase>(dynamic_cast<FieldBase*>(GetOwner()));
    StartFront();
}

void FieldFrontBase::EnterArea() {
    walls_.clear();
    MapData::Instance().GetFrontWalls(&walls_);
}

void FieldFrontBase::RemoveWalls(const std::vector<int32_t>& ids) { FieldBase::RemoveIds(ids, &walls_); }

void FieldFrontBase::Draw() {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    platform::RenderDevice* device = renderer.GetDevice();
    if (!device) return;
    // Depth testing is on for the models only and goes off again before the bloom and the caption.
    device->SetRenderState(platform::RS::ZEnable, 1);
    renderer.SetWorld3D(kovolib::MatrixScaling(backgroundScale_, backgroundScale_, backgroundScale_));
    const kovolib::MDL_ID front = FieldBase::ModelAt(frontModels_, MapData::Instance().GetAreaBGType());
    if (front != kovolib::kNoModel) renderer.DrawModel3DReceiveShadow(front);
    FieldBase::DrawWalls(walls_, wallModels_, 4, 3, kFrontWallScale, false);
    device->SetRenderState(platform::RS::ZEnable, 0);
    renderer.FlushBrightness();
    if (FieldBase* field = Field()) field->DrawNameCaption();
}

void FieldFrontBase::DrawShadow() {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    renderer.SetWorld3D(kovolib::MatrixScaling(backgroundScale_, backgroundScale_, backgroundScale_));
    const kovolib::MDL_ID front = FieldBase::ModelAt(frontModels_, MapData::Instance().GetAreaBGType());
    if (front != kovolib::kNoModel) renderer.DrawSceneryShadowCaster3D(front);
    // Front walls are drawn at 12 but cast their shadows at their entry's scale.
    FieldBase::DrawWalls(walls_, wallModels_, 4, 3, -1.0f, true);
}

}  // namespace palvo::action
