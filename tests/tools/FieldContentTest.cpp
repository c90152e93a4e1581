// The field's content: every place's archive holds a mesh at each index its lists name (and none where a list
// keeps a gap), its environment file in the layout with the clip planes, the two skies, and map scripts that
// declare the place's areas.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/SxFile.h"
#include "game/data/PlaceTable.h"
#include "game/data/BgEnvFile.h"
#include "game/data/MapData.h"
#include "tests/support/GeneratedTree.h"
#include "tools/DataTree.h"
#include "tools/content/FieldPlaces.h"

namespace {

using palvo::action::GetPlacePlan;
using palvo::action::PlaceMesh;

const datatool::DataTree& Tree() { return testsupport::GeneratedTree(); }

TEST(FieldContent, EveryPlaceHoldsEachMeshItsListsNameAndItsEnvironment) {
    size_t distinctBackgrounds = 0;
    for (int32_t place = 0; place < palvo::kPlaceCount; ++place) {
        const palvo::action::PlacePlan& plan = *GetPlacePlan(place);
        SCOPED_TRACE(plan.folder);
        const kovolib::ArchiveWriter& archive = Tree().archives().at(plan.archive);
        const std::string folder = std::string(plan.folder) + "/";
        for (const auto* list : {&plan.distant, &plan.background, &plan.walls, &plan.front, &plan.frontWalls}) {
            for (const PlaceMesh& mesh : *list) {
                if (mesh.file.empty()) continue;
                EXPECT_TRUE(archive.Has(folder + mesh.file)) << mesh.file;
            }
        }
        const std::string env = datatool::FieldEnvPath(place).substr(std::string("data/field/").size());
        EXPECT_TRUE(archive.Has(env));
        distinctBackgrounds += archive.Has(folder + plan.background.front().file);
    }
    EXPECT_EQ(distinctBackgrounds, 9u);
    // The forest keeps its two gaps.
    EXPECT_TRUE(GetPlacePlan(3)->background[11].file.empty());
    EXPECT_TRUE(GetPlacePlan(3)->background[15].file.empty());
    EXPECT_EQ(GetPlacePlan(3)->background.size(), 19u);
    const kovolib::ArchiveWriter& game = Tree().archives().at("data/game.dat");
    EXPECT_TRUE(game.Has("game/object/sky_00.sx"));
    EXPECT_TRUE(game.Has("game/object/sunfarm_sky.sx"));
}

TEST(FieldContent, MapScriptsDeclareThreeAreasWithZonesBetweenThem) {
    for (int32_t place = 0; place < palvo::kPlaceCount; ++place) {
        const std::string script = datatool::FieldLayoutScript(place);
        EXPECT_NE(script.find("SetActionBGEnvFile(\"" + datatool::FieldEnvPath(place) + "\")"), std::string::npos);
        for (const char* call : {"SetAreaName(3, ", "SetCameraLimit(1, ", "SetWallArrange(", "SetAreaChangeArrange("})
            EXPECT_NE(script.find(call), std::string::npos) << place << call;
        // No cp932 byte left bare in a string, so no second byte reads as an escape.
        for (unsigned char c : script) EXPECT_LT(c, 0x80) << place;
    }
}

}  // namespace
