#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "engine/assets/ArchiveFile.h"
#include "engine/assets/ArchiveManager.h"
#include "engine/assets/ImageLoader.h"
#include "tests/support/GeneratedTree.h"
#include "tools/DataTree.h"
#include "tools/content/Story.h"

// The route file beside the data: one step a line, in place order from the new game at Ostwen to the castle,
// every text it names in the event archive and every place on it.
TEST(StoryContent, TheRouteFileNamesTextsOfTheTreeFromOstwenToTheCastle) {
    const datatool::DataTree& tree = testsupport::GeneratedTree();
    const auto file = tree.files().find("story_route.txt");
    ASSERT_NE(file, tree.files().end());
    std::istringstream in(std::string(file->second.begin(), file->second.end()));
    const kovolib::ArchiveWriter& events = tree.archives().at("data/event.dat");
    std::string line;
    std::set<int> places;
    int last = 0, steps = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int place = -1, area = -1;
        std::string how, who, text;
        fields >> place >> area >> how >> who >> text;
        EXPECT_GE(place, last) << line;
        EXPECT_TRUE(area >= 1 && area <= 3) << line;
        EXPECT_TRUE(how == "enter" || how == "talk" || how == "battle" || how == "won") << line;
        EXPECT_EQ(who != "-", how == "talk") << line;
        EXPECT_TRUE(events.Has(text.substr(5))) << line;
        last = place;
        places.insert(place);
        ++steps;
    }
    EXPECT_EQ(places.size(), 9u);
    EXPECT_EQ(steps, static_cast<int>(datatool::StoryRoute().size()));
}

// The telop is drawn 250 x 500 about the screen's centre and often stays up under the first lines of talk: the
// message window (256 high at (130, -230)) reaches up to y -102, and no telop ink may stand behind it.
TEST(StoryContent, EveryPlacesTelopKeepsAboveTheMessageWindow) {
    const datatool::DataTree& tree = testsupport::GeneratedTree();
    const std::vector<uint8_t> bytes = tree.archives().at("data/event.dat").Build();
    auto& archives = kovolib::ArchiveManager::Instance();
    archives.ReleaseAll();
    ASSERT_TRUE(archives.LoadFromMemory("data/event.dat", 0, bytes.data(), bytes.size()));
    for (int32_t place = 0; place < 9; ++place) {
        const char* folder = datatool::StoryFolder(place);
        kovolib::ImageLoader loader;
        const kovolib::ImagePtr image(loader.Load(std::string("data/event/") + folder + "/telop.bmp"));
        ASSERT_TRUE(image && image->pixels) << folder;
        int inked = 0, behind = 0;
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x) {
                if (image->pixels[(static_cast<size_t>(y) * image->width + x) * 4 + 3] == 0) continue;
                ++inked;
                if (250.0f - (y + 1) * 500.0f / image->height < -102.0f) ++behind;
            }
        EXPECT_GT(inked, 0) << folder;
        EXPECT_EQ(behind, 0) << folder;
    }
    archives.ReleaseAll();
}

// A choice (DIV) shows its box left of the middle (x -184 .. 22, y 52 .. 136), where a speaker shown on any side
// but the right (place 2 at (-200, -300)) has her face: in every event text, each portrait standing when a choice
// is asked stands on the right.
TEST(StoryContent, NoChoiceIsAskedOverTheFaceOfASpeakerOnTheLeft) {
    int choices = 0;
    for (const auto& [path, chunk] : testsupport::EventEntries(".txt")) {
        std::istringstream text(chunk);
        std::set<std::string> left;  // who stands elsewhere than on the right
        std::string line;
        while (std::getline(text, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::istringstream words(line);
            std::string command, name, side;
            words >> command >> name >> side;
            if (command == "STAND_ON") {
                if (side == "RIGHT")
                    left.erase(name);
                else
                    left.insert(name);
            } else if (command == "STAND_OFF") {
                if (name == "ALL;" || name == "ALL" || name.empty())
                    left.clear();
                else
                    left.erase(name.substr(0, name.find(';')));
            } else if (command == "DIV") {
                ++choices;
                EXPECT_TRUE(left.empty()) << path << ": " << *left.begin();
            }
        }
    }
    EXPECT_GE(choices, 3);
}

// A fade is drawn over the message window (fade draw key 900,000, messages 500,000): once FADE OUT or WHITE_OUT has
// covered the screen, nothing may be said, shown in a notice or a telop until FADE IN or WHITE_IN uncovers it, or
// the player waits before a blank screen for a press of decide that reads words nobody sees.
TEST(StoryContent, NothingIsSaidWhileAFadeCoversTheScreen) {
    int covers = 0;
    for (const auto& [path, chunk] : testsupport::EventEntries(".txt")) {
        std::istringstream text(chunk);
        bool covered = false;
        std::string line;
        while (std::getline(text, line)) {
            std::istringstream words(line);
            std::string command, mode;
            words >> command >> mode;
            if (command == "FADE") {
                covered = mode == "OUT" || mode == "WHITE_OUT";
                if (covered) ++covers;
            } else if (command == "TALK" || command == "MESS" || command == "TELOP") {
                EXPECT_FALSE(covered) << path << ": " << line;
            }
        }
    }
    EXPECT_GE(covers, 3);
}
