#pragma once
// The small animated figure of one member on the formation and equipment screens. Its pool of 4 is reserved by
// the formation screen's and the equipment screen's load hooks.
#include "game/menu/MenuFigure.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::menu {

class FormationUnit final : public MenuFigure {
public:
    FormationUnit() : MenuFigure(kKindPlayerUnit, kUpdateKeyPlayerUnit, kDrawKeyPlayerUnit) {}

    // Motion 3, still and untinted until SetMember.
    void Init() override { SetMotion(3); }
    // The record, the data and the member's field motions; motion 3 from frame 0.
    void SetMember(const StatusRecord& record, const CharacterData& data);
    void Update() override { StepPlain(); }
    void Draw() override { DrawFigure(); }
    // Still, with the figure's look (the formation and equipment screens keep the picture under them).
    bool IsStill(uint64_t* look) const override {
        if (look) *look = FigureLook();
        return true;
    }
};

}  // namespace palvo::menu
