#pragma once
// The scripted player of the story's replays: it reads the data tool's route file (one step a line: place,
// area, how, who, text) and plays the steps it is given as a person who knows the way would, looking only at
// what the game shows. At the title it starts a new game, or continues from the save list's first row; in the
// field it walks (and jumps where it is held up) through the zones to the step's area and to the character to
// talk to, and pages every message and takes the first answer of every choice while an event runs; it leaves a
// shop it was sent into; on the world map it moves the figure to the step's place and enters it; every battle it
// fights with the battle replays' "fight" policy. Once its steps are done it saves into the save list's first
// row through the world map's camp menu (when asked to keep the save), or waits for the ending to hand back to
// the title.
// A step is done when its event starts where the route puts it: "enter" and "won" on arriving in the area (a
// "won" only after a battle), "talk" once the talk with the character begins, "battle" once the battle scene
// follows the step's event.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/game/replay/GameReplayer.h"

namespace replaytest {

struct RouteStep {
    int32_t place = 0, area = 0;
    std::string how, who, text;
};
// The steps of the route file's text; lines it cannot read are skipped (a "#" line is a comment).
std::vector<RouteStep> ReadRoute(const std::string& text);

class StoryPilot final : public GamePolicy {
public:
    // Steps first..last of the route; fromSave: continue from the save list's first row instead of a new game;
    // save: save into that row on the world map once the steps are done (otherwise the pilot is done when the
    // title shows again after the ending).
    StoryPilot(std::vector<RouteStep> route, int32_t first, int32_t last, bool fromSave, bool save);
    ~StoryPilot() override;

    HeldInput Next(int32_t frame) override;
    bool Done() const override { return done_; }
    std::string Fault() const override { return fault_; }
    // Where the pilot is: the step, the scene, the place and area, the heroine's x.
    std::string Where() const;
    int32_t step() const { return step_; }

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<RouteStep> route_;
    int32_t step_, last_;
    bool fromSave_, save_;
    bool done_ = false;
    std::string fault_;
    friend class Impl;
};

}  // namespace replaytest
