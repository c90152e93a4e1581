// The nine places' map scripts, Lua source in the event archive. Each defines EventCheck, which the event
// interpreter asks on every area entry and talk; none of them starts an event yet. After it the place's areas are declared.
#include <string>

#include "game/data/MapData.h"
#include "tools/DataTree.h"
#include "tools/content/CharacterTable.h"
#include "tools/content/FieldPlaces.h"

namespace datatool {
namespace {

void Build(DataTree& tree) {
    for (int32_t place = 0; place < palvo::kPlaceCount; ++place) {
        const std::string path = palvo::GetMapScriptPath(place);
        std::string script = "-- The map script of place " + std::to_string(place) + ".\n";
        script += "function EventCheck()\n    return false\nend\n";
        script += FieldLayoutScript(place);
        AddDataFile(tree, path, script);
    }
}

const ContentRegistrar registrar(40, "map scripts", Build);

}  // namespace
}  // namespace datatool
