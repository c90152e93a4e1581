// Unit: the status ailments on the unit's own record, the pinch, the tint cycle and its draw, the status icon
// and the auras.
#include <cmath>

#include "engine/render/RenderManager.h"
#include "game/data/PartyData.h"
#include "game/object/StatusTint.h"
#include "game/object/Unit.h"
#include "platform/RenderDevice.h"

namespace palvo {
namespace {

// The counter applying a status clears, and whether a permanent counter there blocks the application.
struct Opposite {
    STATUS_ID id;  // -1: none
    bool blockedByPermanent;
};

Opposite OppositeOf(STATUS_ID id) {
    using namespace status;
    switch (id) {
        case POISON: return {REGENE, true};
        case REGENE: return {POISON, false};
        case BLESS: return {CURSE, true};
        case CURSE: return {BLESS, true};
        case BURN: return {FROST, false};
        case FROST: return {BURN, false};
        case MAGIC_UP: return {MAGIC_DOWN, false};
        case MENTAL_UP: return {MENTAL_DOWN, false};
        case POWER_UP: return {POWER_DOWN, false};
        case INT_UP: return {INT_DOWN, false};
        case MAGIC_DOWN: return {MAGIC_UP, true};
        case MENTAL_DOWN: return {MENTAL_UP, true};
        case POWER_DOWN: return {POWER_UP, true};
        case INT_DOWN: return {INT_UP, true};
        default: return {-1, false};  // DRUNK, SLUMBER, DALL, CHAIN
    }
}

}  // namespace

bool Unit::ApplyStatus(STATUS_ID id, int32_t turns) {
    // Masks from items and weapons are 32 bits wide; only the 18 statuses have counters.
    if (!IsStatusId(id)) return false;
    if (record_.guardMask & (1u << id)) return false;
    int32_t& counter = record_.status[id];
    // Only a longer duration replaces a shorter one; a permanent status never changes.
    if (counter == kStatusPermanent || counter >= turns) return false;
    const Opposite opposite = OppositeOf(id);
    if (opposite.id >= 0) {
        int32_t& other = record_.status[opposite.id];
        if (opposite.blockedByPermanent && other == kStatusPermanent) return false;
        other = 0;
    }
    counter = turns;
    return true;
}

void Unit::CureStatus(STATUS_ID id) {
    if (IsStatusId(id) && record_.status[id] != kStatusPermanent) record_.status[id] = 0;
}

void Unit::ClearTimedStatuses() {
    for (int32_t& counter : record_.status)
        if (counter > 0) counter = 0;
}

void Unit::UpdatePinch() {
    pinch_ = 0;
    for (STATUS_ID s = 0; s < kStatusCount; ++s) {
        if ((kPinchMask & (1u << s)) && record_.status[s] != 0) {
            pinch_ = 1;
            return;
        }
    }
    // A real division; an empty record (MaxHP 0) is never in a pinch.
    if (record_.maxHp != 0 && static_cast<double>(record_.hp) / static_cast<double>(record_.maxHp) <= 0.2) pinch_ = 1;
}

void Unit::ResetTint() {
    tintTimer_ = kTintCycleFrames;
    tintStatus_ = 0;
}

void Unit::CycleStatusTint() {
    if (tintTimer_ == 0) return;
    if (++tintTimer_ <= kTintCycleFrames) return;
    tintTimer_ = 1;
    // The next active status after the one shown, in id order round to the shown one itself, tested last.
    const int32_t shown = tintStatus_;
    for (int32_t step = 1; step <= kStatusCount; ++step) {
        const int32_t s = (shown + step) % kStatusCount;
        if (record_.status[s] != 0) {
            tintStatus_ = s;
            return;
        }
    }
    tintTimer_ = 0;  // nothing active: the tint ends, the status shown stays
}

uint32_t Unit::GetTintColor(float alpha) const {
    if (tintTimer_ == 0 || !IsStatusId(tintStatus_)) return 0;
    const StatusTint& tint = GetStatusTint(tintStatus_);
    // Swells over frames 1 to 30 of the cycle, fades by frame 60, absent for the rest.
    const double degrees = static_cast<double>((tintTimer_ * 3) % 360);
    int32_t pulse = static_cast<int32_t>(255.0 * std::sin(degrees * 3.14159265358979323846 / 180.0));
    if (pulse < 0) pulse = 0;
    const auto channel = [pulse](int32_t row) { return static_cast<uint32_t>(row < pulse ? row : pulse); };
    // Held to 0..1 as the untinted draw holds it, so an alpha above 1 cannot wrap the byte.
    const float held = alpha > 1.0f ? 1.0f : (alpha > 0.0f ? alpha : 0.0f);
    const uint32_t a = static_cast<uint32_t>(held * 255.0f);
    return a << 24 | channel(tint.r) << 16 | channel(tint.g) << 8 | channel(tint.b);
}

void Unit::DrawTinted(float alpha) {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    const kovolib::MDL_ID model = GetMotionModelId();
    platform::RenderDevice* device = renderer.GetDevice();
    if (tintTimer_ == 0 || !IsStatusId(tintStatus_) || !device) {
        renderer.DrawModelAlpha(model, alpha);
        return;
    }
    const uint32_t op = GetStatusTint(tintStatus_).add ? platform::TOP::Add : platform::TOP::Subtract;
    device->SetTextureStageState(0, platform::TSS::ColorOp, op);
    renderer.DrawModelColor(model, GetTintColor(alpha));
    device->SetTextureStageState(0, platform::TSS::ColorOp, platform::TOP::SelectArg1);
}

void Unit::DrawStatusIcon() {
    if (tintTimer_ != 0) PartyData::Instance().DrawStatusIconAt(tintStatus_, *this);
}

void Unit::UpdateAura() {
    if (tintTimer_ == 0) {
        StopAura(goodAura_);
        StopAura(badAura_);
    } else if (pinch_) {
        PlayAura(badAura_, kEffectBadAura);
        StopAura(goodAura_);
    } else {
        PlayAura(goodAura_, kEffectGoodAura);
        StopAura(badAura_);
    }
}

}  // namespace palvo
