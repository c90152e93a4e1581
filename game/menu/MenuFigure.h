#pragma once
// What the camp menu's three character figures share (the member panels, the status page and the formation and
// equipment screens' figures): a unit that shows one member with the member's field motions, drawn in the 2D
// interface space with a faint drop shadow.
#include <cstdint>

#include "game/data/CharacterData.h"
#include "game/data/StatusRecord.h"
#include "game/object/Unit.h"

namespace palvo::menu {

class MenuFigure : public Unit {
public:
    MenuFigure(uint32_t kind, uint32_t updateKey, uint32_t drawKey) : Unit(kind, updateKey, drawKey) {}

    // The record and data copied in and the member's field motions looked up (loaded by the screen's opener;
    // a member without them shows no figure). The motion is left to the caller.
    void TakeMember(const StatusRecord& record, const CharacterData& data);
    // Pinch: motion 4; a figure left in motion 4 otherwise goes back to motion 0.
    void ShowPinch();

protected:
    // The status tint's cycle, the draw position, a looping motion step and the aura (panels, status page).
    void StepWithStatus();
    // The draw position and a looping motion step (formation figures).
    void StepPlain();
    // The drop shadow at (+15, -5) at alpha 0.2, then the frame itself with its status tint.
    void DrawFigure();
    // A value naming what DrawFigure shows: the frame, the model, the place and the tint.
    uint64_t FigureLook() const;
};

}  // namespace palvo::menu
