#pragma once
// A number on screen as a scene object of its own (interface widget, drawn in the post pass): it owns a
// NumberFontParts and draws it at the object's position.
#include <cstdint>

#include "engine/scene/Object.h"
#include "engine/scene/ObjectConstants.h"
#include "game/object/GameObjectKeys.h"
#include "game/widget/NumberFontParts.h"

namespace palvo {

class NumberFont : public kovolib::Object {
public:
    NumberFont() : Object(palvo::kKindWidget, palvo::kUpdateKeyWidget, palvo::kDrawKeyWidget) {}

    static void LoadResources() { NumberFontParts::LoadResources(); }
    static void ReleaseResources() { NumberFontParts::ReleaseResources(); }

    // Makes the parts; position (0, 0, 0).
    void Init() override;
    // Deletes the parts.
    void OnRemove() override;
    void Update() override {}
    void Draw() override;

    // The parts; null only when the object heap had no room for them (the number is then not drawn).
    NumberFontParts* Parts() { return parts_; }
    // The parts draw in screen pixels from the top-left corner from now on.
    void SetScreenPlacement() {
        if (parts_) parts_->SetPlacement(NumberFontParts::kPlacementScreen);
    }

private:
    NumberFontParts* parts_ = nullptr;
};

}  // namespace palvo
