#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "tools/DataTree.h"
#include "tools/content/Story.h"

// The route file beside the data: one step a line, in place order from the new game at Ostwen to the castle,
// every text it names in the event archive and every place on it.
TEST(StoryContent, TheRouteFileNamesTextsOfTheTreeFromOstwenToTheCastle) {
    datatool::DataTree tree;
    datatool::BuildAll(tree);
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
