#include "game/action/FieldFrontBase.h"

#include "game/data/MapData.h"
#include "game/widget/WidgetDraw.h"
#include "platform/RenderDevice.h"

namespace palvo::action {

void FieldFrontBase::Init() {
    backgroundScale_ = 10.0f;
    walls_.clear();
    frontModels_.clear();
    wallModels_.clear();
    field_ = kovolib::ObjectHandle<FieldBase>(dynamic_cast<FieldBase*>(GetOwner()));
    appliedWallIds_ = MapData::Instance().GetRemovedWallIds().size();
    StartFront();
}

void FieldFrontBase::EnterArea() {
    walls_.clear();
    MapData::Instance().GetFrontWalls(&walls_);
    appliedWallIds_ = MapData::Instance().GetRemovedWallIds().size();
}

void FieldFrontBase::Update() {
    const std::vector<int32_t>& ids = MapData::Instance().GetRemovedWallIds();
    if (appliedWallIds_ > ids.size()) appliedWallIds_ = 0;
    for (; appliedWallIds_ < ids.size(); ++appliedWallIds_) {
        for (auto it = walls_.begin(); it != walls_.end(); ++it) {
            if (it->id == ids[appliedWallIds_]) {
                walls_.erase(it);
                break;
            }
        }
    }
}

void FieldFrontBase::Draw() {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    platform::RenderDevice* device = renderer.GetDevice();
    if (!device) return;
    device->SetRenderState(platform::RS::ZEnable, 1);
    renderer.SetWorld3D(kovolib::MatrixScaling(backgroundScale_, backgroundScale_, backgroundScale_));
    const kovolib::MDL_ID front = FieldBase::ModelAt(frontModels_, MapData::Instance().GetAreaBGType());
    if (front != kovolib::kNoModel) renderer.DrawModel3DReceiveShadow(front);
    for (const WallRecord& wall : walls_) {
        const WallModel* entry = FieldBase::WallModelAt(wallModels_, wall.modelIndex);
        if (!entry || entry->model <= 0) continue;
        kovolib::Matrix world = kovolib::MatrixMultiply(
            kovolib::MatrixScaling(kFrontWallScale, kFrontWallScale, kFrontWallScale),
            kovolib::MatrixRotationY(wall.angle * 3.14159265f / 180.0f));
        renderer.SetWorld3D(kovolib::MatrixMultiply(
            world, kovolib::MatrixTranslation(wall.position.x, wall.position.y, wall.position.z)));
        if (wall.kind == 4) {
            renderer.DrawModel3DReceiveShadow(entry->model);
        } else if (wall.kind == 3) {
            const WallModel* texture = FieldBase::WallModelAt(wallModels_, wall.textureIndex);
            SetWidgetTexture(texture ? texture->texture : kovolib::kEmptyTexture);
            renderer.DrawModelShadowed(entry->model);
        }
    }
    device->SetRenderState(platform::RS::ZEnable, 0);
    renderer.FlushBrightness();
    if (FieldBase* field = Field()) field->DrawNameCaption();
}

void FieldFrontBase::DrawShadow() {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    renderer.SetWorld3D(kovolib::MatrixScaling(backgroundScale_, backgroundScale_, backgroundScale_));
    const kovolib::MDL_ID front = FieldBase::ModelAt(frontModels_, MapData::Instance().GetAreaBGType());
    if (front != kovolib::kNoModel) renderer.DrawShadowCaster3D(front);
    for (const WallRecord& wall : walls_) {
        const WallModel* entry = FieldBase::WallModelAt(wallModels_, wall.modelIndex);
        if (!entry || entry->model <= 0) continue;
        // Front walls are drawn at 12 but cast their shadows at their entry's scale.
        kovolib::Matrix world = kovolib::MatrixMultiply(kovolib::MatrixScaling(entry->scale, entry->scale, entry->scale),
                                                        kovolib::MatrixRotationY(wall.angle * 3.14159265f / 180.0f));
        renderer.SetWorld3D(kovolib::MatrixMultiply(
            world, kovolib::MatrixTranslation(wall.position.x, wall.position.y, wall.position.z)));
        if (wall.kind == 4) {
            renderer.DrawShadowCaster3D(entry->model);
        } else if (wall.kind == 3) {
            const WallModel* texture = FieldBase::WallModelAt(wallModels_, wall.textureIndex);
            SetWidgetTexture(texture ? texture->texture : kovolib::kEmptyTexture);
            renderer.DrawShadowCaster(entry->model);
        }
    }
}

}  // namespace palvo::action
