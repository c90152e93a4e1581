#pragma once
// The ending's root (scene 6): a staff roll of 11 sections rises over black to the ending music, then four
// closing messages fade in and out one by one (the third stays while the fourth joins it at the lower right),
// and the game goes back to the title screen.
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/RenderManager.h"
#include "game/object/PhaseObjectBase.h"

namespace palvo::ending {

class EndingObject final : public PhaseObjectBase {
public:
    static constexpr int32_t kHeadingStrips = 13;
    static constexpr int32_t kNameStrips = 16;
    static constexpr int32_t kMessageStrips = 4;
    static constexpr int32_t kRollFrames = 3900;
    static constexpr float kRollSpeed = 0.6f;
    static constexpr float kMessageStep = 0.008333f;  // 1/120
    static constexpr int32_t kMessageShown = 180;
    static constexpr int32_t kEndingMusic = 17;

    struct RollEntry {
        kovolib::MDL_ID model = kovolib::kNoModel;
        kovolib::Vec3 position;
        int32_t strip = 0;  // 0..12 headings, 13..28 names (13 + name strip)
    };

    static void LoadResources();

    void Init() override;
    void Update() override;
    void Draw() override;

    int32_t GetPart() const { return part_; }
    int32_t GetMessageIndex() const { return messageIndex_; }
    float GetMessageLevel() const { return messageLevel_; }
    const std::vector<RollEntry>& GetRollEntries() const { return rollEntries_; }
    bool InStaffRoll() const;
    bool InLastMessages() const;

    // The roll from the top: the strips of each section (headings first) and their places.
    static std::vector<RollEntry> BuildRoll();
    // The opacity of the current message at a level: rising below 1, full below 2, falling from 3 to 2.
    static float MessageOpacity(float level);

private:
    void WaitFadeIn();
    void StaffRoll();
    void LastMessages();
    void AfterFadeOut();
    void Idle() {}


    int32_t part_ = 0;
    int32_t messageIndex_ = 0;
    float messageLevel_ = 0.0f;
    std::vector<RollEntry> rollEntries_;
};

}  // namespace palvo::ending
