#include "effects/BMEffect.h"

#include <vector>

#include "effects/BMResources.h"
#include "effects/kit/Runtime.h"

namespace kovolib {
namespace {

// Every living effect has a slot; a slot's serial changes with each effect that takes it, so a handle of an
// effect that is gone never finds the next one. Main thread only, as all effect work.
struct Slot {
    BMEffect* effect = nullptr;
    uint64_t serial = 0;
};
struct SlotTable {
    std::vector<Slot> slots{Slot()};  // slot 0 stays empty, so an empty handle finds nothing
    std::vector<uint32_t> free;
    uint64_t nextSerial = 1;
};
SlotTable& Slots() {
    static SlotTable table;
    return table;
}

}  // namespace

BMEffectHandle::BMEffectHandle(const BMEffect* effect) {
    if (effect) {
        slot_ = effect->slot_;
        serial_ = effect->serial_;
    }
}

BMEffect* BMEffectHandle::Get() const {
    const SlotTable& table = Slots();
    if (serial_ == 0 || slot_ >= table.slots.size() || table.slots[slot_].serial != serial_) return nullptr;
    return table.slots[slot_].effect;
}

bool BMEffectHandle::IsFinished() const {
    const BMEffect* effect = Get();
    return !effect || effect->IsFinished();
}

void BMEffectHandle::Translate(const Vec3& position) const {
    if (BMEffect* effect = Get()) effect->Translate(position);
}

void BMEffectHandle::Scale(const Vec3& factors) const {
    if (BMEffect* effect = Get()) effect->Scale(factors);
}

void BMEffectHandle::RotateY(float angle) const {
    if (BMEffect* effect = Get()) effect->RotateY(angle);
}

void BMEffectHandle::RotateZ(float angle) const {
    if (BMEffect* effect = Get()) effect->RotateZ(angle);
}

void BMEffectHandle::ApplyTransform() const {
    if (BMEffect* effect = Get()) effect->ApplyTransform();
}

void BMEffectHandle::SetColor(float r, float g, float b, float a) const {
    if (BMEffect* effect = Get()) effect->SetColor(r, g, b, a);
}

void BMEffectHandle::Stop() const {
    if (BMEffect* effect = Get()) effect->Stop();
}

void BMEffectHandle::FadeOut(float step) const {
    if (BMEffect* effect = Get()) effect->FadeOut(step);
}

void BMEffectHandle::SetFlags(uint32_t bits) const {
    if (BMEffect* effect = Get()) effect->SetFlags(bits);
}

void BMEffectHandle::ClearFlags(uint32_t bits) const {
    if (BMEffect* effect = Get()) effect->ClearFlags(bits);
}

BMEffect::BMEffect() {
    SlotTable& table = Slots();
    if (table.free.empty()) {
        slot_ = static_cast<uint32_t>(table.slots.size());
        table.slots.emplace_back();
    } else {
        slot_ = table.free.back();
        table.free.pop_back();
    }
    serial_ = table.nextSerial++;
    table.slots[slot_] = {this, serial_};
}

BMEffect::~BMEffect() {
    if (instance_) effects::kit::Runtime::Instance().factory().Destroy(instance_);
    instance_ = nullptr;
    SlotTable& table = Slots();
    table.slots[slot_] = Slot();
    table.free.push_back(slot_);
}

bool BMEffect::Initialize(const BMBinary* file, effects::kit::NameView name) {
    instance_ = file ? effects::kit::Runtime::Instance().factory().Create(*file) : nullptr;
    name_ = effects::kit::Name(name);
    return instance_ != nullptr;
}

void BMEffect::Translate(const Vec3& position) {
    pending_ = MatrixMultiply(pending_, MatrixTranslation(position.x, position.y, position.z));
}

void BMEffect::Scale(const Vec3& factors) {
    pending_ = MatrixMultiply(pending_, MatrixScaling(factors.x, factors.y, factors.z));
}

void BMEffect::RotateY(float angle) { pending_ = MatrixMultiply(pending_, MatrixRotationY(angle)); }

void BMEffect::RotateZ(float angle) { pending_ = MatrixMultiply(pending_, MatrixRotationZ(angle)); }

void BMEffect::ApplyTransform() {
    if (instance_) instance_->SetRootMatrix(pending_);
    pending_ = Matrix::Identity();
}

void BMEffect::SetColor(float r, float g, float b, float a) {
    if (instance_) instance_->SetRootColor({r, g, b, a});
}

void BMEffect::Stop() {
    if (instance_) instance_->SetEndFlag(true);
}

void BMEffect::FadeOut(float step) {
    fadeLevel_ = 1.0f;
    fadeStep_ = step;
}

void BMEffect::Update(float delta) {
    // Counted in updates and in single precision: a step of 0.1 ends at the 10th update, whose level lies just
    // below 0. The last colour carries that level; after it no colour is set again.
    if (fadeLevel_ > 0.0f) {
        fadeLevel_ = fadeLevel_ - fadeStep_;
        SetColor(1.0f, 1.0f, 1.0f, fadeLevel_);
        if (fadeLevel_ <= 0.0f) Stop();
    }
    if (!instance_) return;
    effects::kit::UpdateInfo info;
    info.SetTimeFactor(timeFactor_);
    info.SetDelta(delta);
    instance_->Update(info);
}

void BMEffect::Draw(effects::kit::VertexRing& ring, const effects::kit::DrawInfo& info) {
    if (!instance_) return;
    // A ring without buffers (device lost) does not lock; the vertex pass then writes nothing.
    ring.Lock();
    instance_->VertexPass(info);
    ring.Unlock();
    instance_->RenderPass(info);
}

bool BMEffect::IsFinished() const {
    // Without an instance there is nothing left to play.
    return !instance_ || instance_->IsFinished();
}

void BMEffect::OnLostDevice() {
    if (instance_) instance_->OnLostDevice();
}

void BMEffect::OnResetDevice(platform::RenderDevice*) {
    if (instance_) instance_->OnResetDevice();
}

}  // namespace kovolib
