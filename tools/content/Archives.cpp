// The permanent archives of the start-up. Each carries a small version entry, so an archive is readable
// even before other content lands in it.
#include "tools/DataTree.h"

namespace datatool {
namespace {

constexpr const char* kVersion = "lumivane data 1\n";

void Build(DataTree& tree) {
    const char* names[] = {"system", "shader", "game", "character", "event", "stream_data"};
    for (const char* name : names) tree.Archive(std::string("data/") + name + ".dat").Add(std::string(name) + "/version.txt", kVersion);
}

const ContentRegistrar registrar(0, "archives", Build);

}  // namespace
}  // namespace datatool
