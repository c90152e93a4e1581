// The layout the folders promise, read from the sources themselves: each library's files include only the
// folders it links, the engine's folders include each other without a cycle, and SDL, OpenGL and FreeType are
// included nowhere outside platform/.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

struct Source {
    std::string path;  // from the repository's folder
    std::vector<std::string> quoted;
    std::vector<std::string> angled;
};

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// An include line ("#include <name>" or "#include \"name\"", spaces allowed): its opening bracket and the name.
bool ParseInclude(const std::string& line, char* bracket, std::string* name) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return false;
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return false;
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || (line[i] != '<' && line[i] != '"')) return false;
    const size_t end = line.find(line[i] == '<' ? '>' : '"', i + 1);
    if (end == std::string::npos) return false;
    *bracket = line[i];
    *name = line.substr(i + 1, end - i - 1);
    return true;
}

// Every header and source file below the folders, with its includes.
std::vector<Source> Sources(const std::vector<std::string>& folders) {
    const fs::path root = testsupport::SourceDir();
    std::vector<Source> sources;
    for (const std::string& folder : folders) {
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            Source source;
            source.path = fs::relative(entry.path(), root).generic_string();
            std::istringstream text(testsupport::ReadText(entry.path().string()));
            char bracket = 0;
            std::string name;
            for (std::string line; std::getline(text, line);)
                if (ParseInclude(line, &bracket, &name)) (bracket == '"' ? source.quoted : source.angled).push_back(name);
            sources.push_back(std::move(source));
        }
    }
    return sources;
}

TEST(Layout, EachLibraryIncludesOnlyTheFoldersItLinks) {
    // The longest matching prefix decides: game/data/ is a library of its own below game/.
    const std::vector<std::pair<std::string, std::vector<std::string>>> allowed = {
        {"platform/", {"platform/"}},
        {"engine/", {"engine/", "platform/"}},
        {"sound/", {"sound/", "platform/"}},
        {"effects/", {"effects/", "engine/", "platform/"}},
        {"game/data/", {"game/data/", "engine/", "platform/"}},
        {"game/", {"game/", "engine/", "sound/", "effects/", "platform/"}},
        {"tools/", {"tools/", "engine/", "sound/", "effects/", "game/data/", "platform/"}},
    };
    const std::vector<Source> sources = Sources({"platform", "engine", "sound", "effects", "game", "tools"});
    ASSERT_GT(sources.size(), 100u) << "no sources below " << testsupport::SourceDir();
    for (const Source& source : sources) {
        const std::vector<std::string>* folders = nullptr;
        size_t matched = 0;
        for (const auto& [prefix, list] : allowed)
            if (StartsWith(source.path, prefix) && prefix.size() > matched) {
                folders = &list;
                matched = prefix.size();
            }
        ASSERT_NE(folders, nullptr) << source.path;
        for (const std::string& include : source.quoted) {
            const bool ok = std::any_of(folders->begin(), folders->end(),
                                        [&](const std::string& folder) { return StartsWith(include, folder); });
            EXPECT_TRUE(ok) << source.path << " includes " << include;
        }
    }
}

// The engine folder of an engine path ("engine/render/passes/BlurPass.h": "render/passes").
std::string EngineFolder(const std::string& path) {
    const std::string folder = fs::path(path).parent_path().generic_string();
    return StartsWith(folder, "engine/") ? folder.substr(7) : std::string();
}

TEST(Layout, TheEngineFoldersIncludeEachOtherWithoutACycle) {
    std::map<std::string, std::set<std::string>> graph;
    for (const Source& source : Sources({"engine"})) {
        const std::string from = EngineFolder(source.path);
        EXPECT_FALSE(from.empty()) << source.path << " lies in no folder of the engine";
        for (const std::string& include : source.quoted) {
            const std::string to = EngineFolder(include);
            if (!to.empty() && to != from) graph[from].insert(to);
        }
    }
    ASSERT_FALSE(graph.empty());
    // Depth-first: a folder met again while it is still on the path closes a cycle.
    std::map<std::string, int> state;  // 1 on the path, 2 done
    std::vector<std::string> path;
    std::string cycle;
    std::function<void(const std::string&)> visit = [&](const std::string& folder) {
        state[folder] = 1;
        path.push_back(folder);
        for (const std::string& next : graph[folder]) {
            if (!cycle.empty()) break;
            if (state[next] == 1) {
                for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it) cycle += *it + " -> ";
                cycle += next;
            } else if (state[next] == 0) {
                visit(next);
            }
        }
        path.pop_back();
        state[folder] = 2;
    };
    for (const auto& [folder, edges] : graph)
        if (state[folder] == 0 && cycle.empty()) visit(folder);
    EXPECT_TRUE(cycle.empty()) << cycle;
    EXPECT_EQ(graph["render"].count("render/passes"), 0u) << "the renderer knows no pass class";
}

TEST(Layout, OnlyThePlatformIncludesSdlOpenGlOrFreeType) {
    const std::vector<Source> sources = Sources({"engine", "sound", "effects", "game", "tools", "tests", "bench"});
    ASSERT_FALSE(sources.empty());
    for (const Source& source : sources)
        for (const std::string& include : source.angled)
            for (const char* library : {"SDL", "epoxy/", "GL/", "ft2build.h", "freetype"})
                EXPECT_FALSE(StartsWith(include, library)) << source.path << " includes <" << include << ">";
}

// The game's scenes share what more than one of them draws or reads through folders below them (data, widget,
// object), never through another scene's folder: the script bindings reach the field only through the records
// in game/data, the battle shows the exit menu and item cursor from game/widget.
TEST(Layout, AGameFolderIncludesNoOtherScenesFolder) {
    const std::vector<std::pair<std::string, std::string>> forbidden = {
        {"game/event/", "game/action/"},
        {"game/battle/", "game/menu/"},
    };
    for (const auto& [from, to] : forbidden)
        for (const Source& source : Sources({from}))
            for (const std::string& include : source.quoted)
                EXPECT_FALSE(StartsWith(include, to)) << source.path << " includes " << include;
}

// The battle's folder holds its core; the party, the enemies, the interface and the characters have their own.
TEST(Layout, TheBattleFolderKeepsAtMostFortyFilesOfItsOwn) {
    const fs::path battle = fs::path(testsupport::SourceDir()) / "game/battle";
    ASSERT_TRUE(fs::is_directory(battle));
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(battle)) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_LE(files, 40u);
    for (const char* folder : {"party", "enemy", "interface", "chara"})
        EXPECT_TRUE(fs::is_directory(battle / folder)) << folder;
}

}  // namespace
