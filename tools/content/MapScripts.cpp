// The nine places' map scripts, Lua source in the event archive: the place's areas, then its story (people,
// enemies, boxes and EventCheck, which the event interpreter asks on every area entry and talk).
#include <string>

#include "game/data/MapData.h"
#include "tools/DataTree.h"
#include "tools/content/CharacterTable.h"
#include "tools/content/FieldPlaces.h"
#include "tools/content/Story.h"

namespace datatool {
namespace {

void Build(DataTree& tree) {
    for (int32_t place = 0; place < palvo::kPlaceCount; ++place) {
        const std::string path = palvo::GetMapScriptPath(place);
        std::string script = "-- The map script of place " + std::to_string(place) + ".\n";
        script += FieldLayoutScript(place);
        // The story's records and EventCheck come after the layout, whose zones its gates remove.
        script += StoryPlaceScript(place);
        AddDataFile(tree, path, script);
    }
}

const ContentRegistrar registrar(40, "map scripts", Build);

}  // namespace
}  // namespace datatool
