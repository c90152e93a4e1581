#pragma once
// The story the data tool writes: each place's people, enemies, boxes and EventCheck (Lua appended to the
// place's map script after its layout), the event texts they pick, the place-name telops and the route, a
// plain list of the steps from the new game to the ending.
#include <cstdint>
#include <string>
#include <vector>

namespace datatool {

// The place's story in Lua: DoFIleBuffer of the shared helpers, the records of the place and its EventCheck.
std::string StoryPlaceScript(int32_t place);

// The folder of the place's event texts under "data/event/" ("ostwen").
const char* StoryFolder(int32_t place);

// One step of the route: where the player stands and the event that starts there. how: "enter" the area,
// "talk" to who (a CHARA_ID constant of the scripts), "battle" (the event ends in a scripted battle) or "won"
// (back in the area from that battle, won).
struct RouteStep {
    int32_t place;
    int32_t area;
    const char* how;
    const char* who;   // "-" unless talking
    const char* text;  // the event text EventCheck picks
};
const std::vector<RouteStep>& StoryRoute();
// The route as the file "story_route.txt" beside the data holds it: one step a line, "place area how who text".
std::string StoryRouteText();

}  // namespace datatool
