// The archives the game opens: the permanent ones of the start-up, and the mode archives the scenes load when
// they start (the title, the world map and the ending into slot 10, the skating mini-game into slot 12). Each
// carries a small version entry, so an archive is readable before other content lands in it.
#include "tools/DataTree.h"

namespace datatool {
namespace {

constexpr const char* kVersion = "lumivane data 1\n";

void Build(DataTree& tree) {
    const char* names[] = {"system", "shader", "game", "character", "event", "stream_data",
                           "title",  "map",    "ending", "skate"};
    for (const char* name : names)
        tree.Archive(std::string("data/") + name + ".dat").Add(std::string(name) + "/version.txt", kVersion);
}

const ContentRegistrar registrar(0, "archives", Build);

}  // namespace
}  // namespace datatool
