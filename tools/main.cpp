// lumivane-data OUT_DIR: writes the game folder's data tree.
#include <cstdio>
#include <string>

#include "tools/DataTree.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    datatool::DataTree tree;
    datatool::BuildAll(tree);
    std::string error;
    if (!tree.WriteTo(argv[1], &error)) {
        std::fprintf(stderr, "lumivane-data: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
