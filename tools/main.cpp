// lumivane-data OUT_DIR: writes the game folder's data tree.
// lumivane-data --sheet FILE.png: writes the contact sheet of the cast and the stages instead.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/ContactSheet.h"
#include "tools/DataTree.h"

namespace {

int WriteSheet(const char* path) {
    const std::vector<uint8_t> png = datatool::DrawContactSheet();
    FILE* file = std::fopen(path, "wb");
    const bool ok = file && !png.empty() && std::fwrite(png.data(), 1, png.size(), file) == png.size();
    if (file && std::fclose(file) != 0) return 1;
    if (!ok) std::fprintf(stderr, "lumivane-data: cannot write %s\n", path);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--sheet") return WriteSheet(argv[2]);
    // An argument that starts with '-' is an option the tool does not have (or a call for help), never a
    // folder to fill with a data tree.
    if (argc != 2 || argv[1][0] == '-') {
        const bool help = argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h");
        std::fprintf(help ? stdout : stderr, "usage: %s OUT_DIR\n       %s --sheet FILE.png\n", argv[0], argv[0]);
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
