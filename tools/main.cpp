// lumivane-data OUT_DIR: writes the game folder's data tree.
#include <cstdio>
#include <string>

#include "tools/DataTree.h"

int main(int argc, char** argv) {
    // An argument that starts with '-' is an option the tool does not have (or a call for help), never a
    // folder to fill with a data tree.
    if (argc != 2 || argv[1][0] == '-') {
        const bool help = argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h");
        std::fprintf(help ? stdout : stderr, "usage: %s OUT_DIR\n", argv[0]);
        return help ? 0 : 2;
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
