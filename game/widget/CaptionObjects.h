#pragma once
// The display objects behind the SystemHub's caption lines and its choice window: caption panels and choice
// boxes taken from their pools (which the scenes that show them reserve). Installed into the hub at start-up.
#include <string>

#include "engine/scene/Object.h"
#include "game/SystemHub.h"

namespace palvo {

class CaptionObjects final : public SystemHub::CaptionHooks {
public:
    static CaptionObjects& Instance();

    // A caption panel showing line kind (0 upper, 1 lower); null when the pool refuses.
    InstantMessage* CreateCaption(int kind) override;
    // Kills the panel when it is one this object made and it is still in the scene; anything else (a panel
    // already gone with its scene) is left alone.
    void KillCaption(InstantMessage* caption) override;
    // A choice box with its two option texts; null when the pool refuses.
    SelectMessage* CreateChoice(const std::string& first, const std::string& second) override;

private:
    CaptionObjects() = default;
    kovolib::ObjectHandle<InstantMessage> captions_[2];
};

}  // namespace palvo
