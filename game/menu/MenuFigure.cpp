/*
 * Dresses a unit as one party member, advances it each frame and draws it in the 2D interface
 * space. TakeMember supplies the motion table that the step methods play, the steps bring the draw
 * position and frame up to date, and DrawFigure and FigureLook both read that state, so a step
 * belongs before either of them.
 */
#include "game/menu/MenuFigure.h"

#include <cstring>

#include "engine/render/RenderManager.h"
#include "game/battle/interface/HudDraw.h"
#include "game/data/PartyData.h"
#include "game/widget/WidgetDraw.h"

namespace palvo::menu {

void MenuFigure::TakeMember(const StatusRecord& record, const CharacterData& data) {
    SetStatusRecord(record);
    SetCharacterData(data);
    MotionRecord* motions = nullptr;
    MotionFrame* frames = nullptr;
    if (PartyData::Instance().FindUnitGraphics(record.charaId, motions, frames)) {
        SetMotionTable(motions, kFieldMotionCount, frames);
    } else {
        // Without this the figure would go on playing the previous member's motions.
        SetMotionTable(nullptr, 0, nullptr);
    }
}

// UpdatePinch has to run before IsPinch is read. Only motion 4 is ever undone, so another motion
// picked by the caller survives.
void MenuFigure::ShowPinch() {
    UpdatePinch();
    if (IsPinch()) {
        SetMotion(4);
    } else if (GetMotion() == 4) {
        SetMotion(0);
    }
}

void MenuFigure::StepWithStatus() {
    CycleStatusTint();
    UpdateDrawPosition();
    StepMotionSimple();
    UpdateAura();
}

void MenuFigure::StepPlain() {
    UpdateDrawPosition();
    StepMotionSimple();
}

void MenuFigure::DrawFigure() {
    const kovolib::MDL_ID model = GetMotionModelId();
    if (model <= 0) return;
    const kovolib::Vec3& at = GetDrawPosition();
    // Drawn before the frame so that the figure covers its own shadow.
    battle::DrawQuadSilhouette(GetFrameTexId(), model, kovolib::MatrixTranslation(at.x + 15.0f, at.y - 5.0f, at.z),
                               0.2f);
    kovolib::RenderManager::Instance().SetWorld2D(kovolib::MatrixTranslation(at.x, at.y, at.z));
    SetWidgetTexture(GetFrameTexId());
    DrawTinted(1.0f);
}

uint64_t MenuFigure::FigureLook() const {
    const kovolib::Vec3& at = GetDrawPosition();
    uint32_t bits[5] = {};
    std::memcpy(&bits[0], &at.x, sizeof(float));
    std::memcpy(&bits[1], &at.y, sizeof(float));
    std::memcpy(&bits[2], &at.z, sizeof(float));
    bits[3] = GetTintColor(1.0f);
    bits[4] = static_cast<uint32_t>(GetTintStatus());
    uint64_t h = static_cast<uint64_t>(static_cast<uint32_t>(GetFrameTexId())) << 32 |
                 static_cast<uint32_t>(GetMotionModelId());
    // Multiplying before each xor makes the order count, so swapped x and y give another value.
    for (const uint32_t b : bits) h = h * 1099511628211ull ^ b;
    return h;
}

}  // namespace palvo::menu
