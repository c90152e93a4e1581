#pragma once
// The skating mini-game's title and root of scene 7: start the course, show the rules, or quit. Starting hands
// over to the stages (scene 8), which come back here; quitting leaves the mini-game for the scene it was
// opened from: the game's title screen, or the running game restored from save record 99 with the course's
// clears written into its event flags.
#include <cstdint>

#include "engine/base/Math.h"
#include "game/object/PhaseObjectBase.h"

namespace palvo {
class CursorParts;
}

namespace palvo::skate {

// The scene the skating title was entered from; kept while the stages are played.
int32_t& SkateReturnScene();

// Leaves the mini-game: unloads the skating archive; back to the game's title screen when the mini-game was
// opened there; otherwise restores the running game from save record 99 (the whole record when full, else
// through the mini-game's own load, which keeps what the mini-game changed) and writes clear mask 0 and 1 into
// event-flag words [course] and [course + 1]. A record that cannot be restored leaves the game at the title
// screen (logged) and writes no flags. True when the game was restored.
bool LeaveMiniGame(bool fullLoad);

class TitleObject final : public PhaseObjectBase {
public:
    static constexpr int32_t kEntries = 3;
    static constexpr int32_t kRuleFadeFrames = 15;
    static constexpr int32_t kStartFadeFrames = 60;

    static void LoadResources();
    static void ReleaseResources();

    void Init() override;
    void OnRemove() override;
    void Update() override;
    void Draw() override;

    int32_t GetSelection() const { return selection_; }
    bool RulesShown() const { return rulesShown_ != 0; }
    bool InMenu() const;
    bool InRules() const;

private:
    void WaitFade();
    void Menu();
    void Rules();
    void AfterFadeOut();
    void Idle() {}


    int32_t selection_ = 0;
    uint8_t rulesShown_ = 0;
    CursorParts* cursor_ = nullptr;
};

}  // namespace palvo::skate
