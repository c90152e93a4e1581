/*
 * Builds one plan per place in code and hands out pointers to them by place number. MakePlans
 * fills the plans, with Names turning bare mesh names into list entries and Fronts deriving
 * foreground lists from finished backgrounds. GetPlacePlan keeps the result in a static vector,
 * and PlaceMeshPath turns a listed file into the path to load. An index in a mesh list is part of
 * the data, so removing or reordering an entry renumbers the ones after it.
 */
#pragma once
// What each of the nine places loads: its archive and map script, its music, the mesh lists of its field and
// foreground in index order (an empty name keeps its index with no model), its wall models with their scales,
// its particle effects and its shadow settings. The place classes read it; the data tool writes a mesh at every
// name it lists (so the table lives in this header alone).
#include <cstdint>
#include <string>
#include <vector>

#include "game/data/MapRecords.h"

namespace palvo::action {

struct PlaceMesh {
    std::string file;  // in the place's folder; "" for an index with no model
    float scale = 10.0f;
};

// MakePlans fills these fields by position, so a field inserted or moved here shifts the values of
// the plans unless all nine initialisers change with it.
struct PlacePlan {
    const char* folder;   // "ostwen": meshes under "data/field/ostwen/"
    const char* archive;  // "data/field/ostwen.dat"
    int32_t music;
    std::vector<PlaceMesh> distant;
    std::vector<PlaceMesh> background;
    std::vector<PlaceMesh> walls;
    std::vector<PlaceMesh> front;
    std::vector<PlaceMesh> frontWalls;
    std::vector<std::string> preloadEffects;
    std::string startEffect;  // started in group 200 by StartPlace; "" for none
    // A flag is needed because 0 is a usable setting: quendal replaces the depth offset with 0.0,
    // while the zeros of ostwen replace nothing.
    bool shadowSettings;      // the three values below replace the field's defaults
    float shadowRecentre, shadowScale, shadowDepthOffset;
    float backgroundScale;
};

// In the order of the place numbers, as the plans in MakePlans are: index 3 is the forest in both.
constexpr const char* kPlaceNames[] = {"ostwen", "village", "tesmar",  "forest", "mistlake",
                                       "bamboo", "dravel",  "sunfarm", "quendal"};

namespace place_table {

// "w03_ostwen_back_01" becomes "w03_ostwen_back_01.sx" at scale 10. An empty name gets no suffix,
// so it can still be told apart as an index with no model.
inline std::vector<PlaceMesh> Names(std::initializer_list<const char*> names, const char* suffix = ".sx") {
    std::vector<PlaceMesh> list;
    for (const char* name : names) list.push_back({*name ? std::string(name) + suffix : std::string(), 10.0f});
    return list;
}

// The same names with "back" turned into "front".
inline std::vector<PlaceMesh> Fronts(const std::vector<PlaceMesh>& backs) {
    std::vector<PlaceMesh> list = backs;
    for (PlaceMesh& mesh : list) {
        // Only the last "back" is replaced: "room_01_back.sx" becomes "room_01_front.sx". A name
        // without it, the empty one included, is copied unchanged, so foreground and background
        // share their indexes.
        const size_t at = mesh.file.rfind("back");
        if (at != std::string::npos) mesh.file.replace(at, 4, "front");
    }
    return list;
}

// The vector has its full size before the first reference is taken; growing it later would leave
// references such as ostwen dangling.
inline std::vector<PlacePlan> MakePlans() {
    std::vector<PlacePlan> plans(kPlaceCount);
    PlacePlan& ostwen = plans[0];
    ostwen = {
        "ostwen", "data/field/ostwen.dat", 8, {}, Names({"w03_ostwen_back_01"}), {}, {}, {}, {}, "", false, 0, 0, 0,
        10.0f};
    // Needs a second step because it reads the background list that the assignment has just
    // filled.
    ostwen.front = Fronts(ostwen.background);

    PlacePlan& village = plans[1];
    village = {
        "village",
        "data/field/village.dat",
        2,
        Names({"w01_village_enkei_01"}),
        Names({"straight_typeMiddle_back_01", "straight_typeLong_back_01", "straight_typeSky_back_01",
               "divergence_typeT_back_01", "straight_typeSP1_back_01", "deadend_type1_back_01", "w01_village_back_01"}),
        {{"w01_village_house_01.sx", 12.0f}, {"w01_village_storehouse_01.sx", 12.0f}},
        {},
        {},
        {},
        "",
        true,
        5000.0f,
        1.75f,
        600.0f,
        10.0f};
    village.front = Fronts(village.background);

    PlacePlan& tesmar = plans[2];
    // The last value, the background scale, is 1.0 here and 10.0 in the other eight plans.
    tesmar = {"tesmar",
              "data/field/tesmar.dat",
              11,
              {},
              Names({"w05_tesmar_shop_back_01"}),
              {},
              {},
              {},
              {},
              "",
              false,
              0,
              0,
              0,
              1.0f};
    tesmar.front = Fronts(tesmar.background);

    PlacePlan& forest = plans[3];
    // The two empty names hold indexes 11 and 15, so that "dive_T_SP_1_back_01" stays 12 and
    // "room_2_back_01" stays 16. The start effect is listed for preloading as well.
    forest = {
        "forest",
        "data/field/forest.dat",
        12,
        Names({"w02_forest_enkei"}),
        Names({"straight_Start_back_01", "straight_Goal_back_01", "straight_Normal_back_01", "stralght_Left1_back_01",
               "straight_Left2_back_01", "straight_Right1_back_01", "straight_Right2_back_01",
               "straight_Deadend_back_01", "straight_DeadendSP_back_01", "divergence_Plus_back_01",
               "divergence_L_back_01", "", "dive_T_SP_1_back_01", "dive_T_SP_2_back_01", "room_1_back_01", "",
               "room_2_back_01", "room_3_back_01", "room_4_back_01"}),
        {{"w02_middle_maruta_00.sx", 10.0f}, {"w02_small_maruta_00.sx", 10.0f}},
        {},
        {{"w02_big_maruta_00.sx", 8.0f}},
        {"eff_bg_magic_00"},
        "eff_bg_magic_00",
        false,
        0,
        0,
        0,
        10.0f};
    forest.front = Fronts(forest.background);

    PlacePlan& mistlake = plans[4];
    // Names with one empty name gives a list of one entry without a model, unlike the {} of
    // ostwen, which gives no entry at all.
    mistlake = {"mistlake",
                "data/field/mistlake.dat",
                12,
                Names({""}),
                Names({"w02b_mist_back_00", "w02b_mist_back_01"}),
                {},
                {},
                {},
                {"eff_bg_mist_00", "eff_bg_lake_00", "eff_bg_mist_01", "eff_bg_lake_01"},
                "",
                false,
                0,
                0,
                0,
                10.0f};
    mistlake.front = Fronts(mistlake.background);

    PlacePlan& bamboo = plans[5];
    bamboo = {"bamboo",
              "data/field/bamboo.dat",
              9,
              Names({""}),
              Names({"w04_bamboo_back_01"}),
              {{"w04_bamboo_house_01.sx", 12.0f}},
              {},
              {},
              {},
              "",
              true,
              10000.0f,
              1.8f,
              100.0f,
              10.0f};
    bamboo.front = Fronts(bamboo.background);

    PlacePlan& dravel = plans[6];
    dravel = {"dravel",
              "data/field/dravel.dat",
              14,
              Names({""}),
              Names({"w04_dravel_back_01"}),
              {},
              {},
              {},
              {},
              "",
              false,
              0,
              0,
              0,
              10.0f};
    dravel.front = Fronts(dravel.background);

    PlacePlan& sunfarm = plans[7];
    // The background names hold no "back", so Fronts would return them unchanged. The foreground
    // is listed by hand with its own suffix instead, giving "sunfarm_A_1_front.sx". One sunflower
    // mesh fills four wall indexes, at a different scale in each.
    sunfarm = {"sunfarm",
               "data/field/sunfarm.dat",
               15,
               Names({"sunfarm_back"}),
               Names({"sunfarm_A_1", "sunfarm_A_2", "sunfarm_A_3", "sunfarm_B_1", "sunfarm_B_2"}),
               {{"sunflower.sx", 4.0f}, {"sunflower.sx", 8.0f}, {"sunflower.sx", 11.0f}, {"sunflower.sx", 13.0f}},
               Names({"sunfarm_A_1", "sunfarm_A_2", "sunfarm_A_3", "sunfarm_B_1", "sunfarm_B_2"}, "_front.sx"),
               {},
               {},
               "",
               true,
               6000.0f,
               1.8f,
               100.0f,
               10.0f};

    PlacePlan& quendal = plans[8];
    quendal = {"quendal",
               "data/field/quendal.dat",
               15,
               {},
               Names({"straight_1F_back", "straight_1F_2F_back", "straight_1F_2F_left_back",
                      "straight_1F_2F_right_back", "room_01_back", "room_02_back", "room_03_back", "room_04_back",
                      "room_05_back", "entrance_back", "dead_end_back"}),
               {{"obj_vrin_daiza_00.sx", 10.0f}, {"door_open.sx", 10.0f}, {"door_close.sx", 10.0f}},
               {},
               {{"vrin_poul_pt.sx", 8.0f}},
               {"eff_bg_vrinel_00"},
               "eff_bg_vrinel_00",
               true,
               5000.0f,
               1.5f,
               0.0f,
               10.0f};
    quendal.front = Fronts(quendal.background);
    return plans;
}

}  // namespace place_table

// The plan of a place 0..8; null for any other number.
inline const PlacePlan* GetPlacePlan(int32_t place) {
    // Built on the first call and not changed afterwards, so the returned pointers stay good until
    // the program ends.
    static const std::vector<PlacePlan> plans = place_table::MakePlans();
    return IsPlace(place) ? &plans[static_cast<size_t>(place)] : nullptr;
}

// "data/field/<folder>/<file>".
inline std::string PlaceMeshPath(const PlacePlan& plan, const std::string& file) {
    // An empty name would give the bare folder, "data/field/forest/", so entries with no model
    // have to be skipped before this call.
    return std::string("data/field/") + plan.folder + "/" + file;
}

}  // namespace palvo::action
