// Each place's story in Lua, appended to its map script after the layout: the people, field enemies, boxes
// and obstacles of its three areas, the gates that keep the way on shut until the place's story is done, and
// EventCheck. Event word bits of a place: 0 first entry seen, 1 the place's errand done, 2 its scripted battle
// begun (set by the battle's text), 3 that battle won (set here on the way back), 4 the skating course tried.
#include <string>
#include <vector>

#include "tools/content/Story.h"

namespace datatool {
namespace {

// One fighter of the battle a field enemy starts. The id is written into the Lua text as it
// stands, so it has to be a constant the scripts know.
struct Member {
    const char* id;  // a CHARA_ID constant of the scripts
    int level;
};

// One field enemy: its look, where it stands, how it moves and the battle it starts.
struct Foe {
    // Independent of the group: a foe that looks like FAIRY may start a battle against LAPPI
    // alone.
    const char* look;
    int area, x, y;
    const char* ai;
    int p, q;
    // Up to four members are written; a fifth would be left out without a word.
    std::vector<Member> group;
};

// Turns the list into one SetEnemyArrange call a line, in the list's order. An empty list gives an
// empty string, which leaves the script around it valid.
std::string Enemies(const std::vector<Foe>& foes) {
    std::string s;
    for (const Foe& f : foes) {
        s += "SetEnemyArrange(" + std::string(f.look) + ", " + std::to_string(f.area) + ", " + std::to_string(f.x) +
             ", " + std::to_string(f.y) + ", " + f.ai + ", " + std::to_string(f.p) + ", " + std::to_string(f.q);
        // The call is always given four pairs of id and level, and the free places are filled with
        // ENEMY_NONE, 1. The forest's foe with {"LAPPI", 4} ends in "AI_JUMP, 0, 0, LAPPI, 4"
        // followed by three such fillers.
        for (size_t i = 0; i < 4; ++i) {
            if (i < f.group.size())
                s += std::string(", ") + f.group[i].id + ", " + std::to_string(f.group[i].level);
            else
                s += ", ENEMY_NONE, 1";
        }
        s += ")\n";
    }
    return s;
}

// Indexed by place number, in the same order as the cases of StoryPlaceScript and the telop names.
// Event texts are written to these folders and the scripts read them from there, so both sides
// follow a change made here.
const char* kFolders[] = {"ostwen", "village", "tesmar", "forest", "mistlake", "bamboo", "dravel", "sunfarm",
                          "quendal"};

// The head every script shares: the helpers and the place's telop picture.
std::string Head(int32_t place) {
    const std::string folder = std::string("data/event/") + kFolders[place] + "/";
    // The helpers must be loaded first, because the lines after the head call GateNext while the
    // script itself runs. E is a local of the script that EventCheck keeps hold of, so the texts
    // can be named without their folder.
    return "-- The story of the place.\nDoFIleBuffer(\"data/event/common/story.lua\")\nSetTelopFile(\"" + folder +
           "telop.bmp\")\nlocal E = \"" + folder + "\"\n";
}

// The telop and word bit 0 on the first entry into area 1 (arrive.txt), then the rest of the check.
std::string Check(const char* map, const std::string& body) {
    // The arrival test stands before the body, so on a first visit nothing else is considered. It
    // relies on FLAG 0 in arrive.txt: a text without it would be picked again at each entry. The
    // body falls through to "return false" when nothing applies; a branch that starts a text must
    // return Run's true itself.
    return std::string("function EventCheck()\n    local npc = GetNPCId()\n    local area = GetMapNo()\n") +
           "    if npc == 0 and area == 1 and not IsEventClearFlag(" + map + ", EVENT_0) then\n" +
           "        return Run(E .. \"arrive.txt\")\n    end\n" + body + "    return false\nend\n";
}

// Does not use Check, because the first entry here runs prologue.txt instead of arrive.txt and
// also releases the town and the village on the map. Helve's random draw is made only with 100
// money or more; with 99 the test stops at the money and the offertory hint is certain. The box,
// placed as DUMMY, picks its text by whether the coin jar holds anything.
std::string Ostwen() {
    return Head(0) + R"(SetNPCArrange(LORME, 1, 350, 0, false)
SetNPCArrange(RASMOL, 2, -450, 0, false)
SetNPCArrange(HELVE, 2, 450, 0, false)
SetNPCArrange(DUMMY, 3, 450, 0, false)
SetTreasure(3, 1110, -450, 0, 0)
SetGimmick(3, 0, 3, 100, -250, 0, 0)
SetGimmick(1, 2, 2, 1310, -350, 0, 0)
-- The way round to the castle opens once the castle does.
if not IsMapReleaseFlag(MAP_QUENDAL) then DeleteAreaChangeObject(2) end
function EventCheck()
    local npc = GetNPCId()
    local area = GetMapNo()
    if npc == 0 then
        if area == 1 and not IsEventClearFlag(MAP_OSTWEN, EVENT_0) then
            Release(MAP_OSTWEN)
            Release(MAP_VILLAGE)
            return Run(E .. "prologue.txt")
        end
        return false
    end
    if npc == LORME then return Run("data/event/common/inn.txt") end
    if npc == RASMOL then return Run(E .. "shop.txt") end
    if npc == HELVE then
        -- Short of money: the hint about the offertory box.
        if CheckMoney() >= 100 and GetRandom(0, 2) == 0 then return Run(E .. "helve_a.txt") end
        return Run(E .. "helve_b.txt")
    end
    if npc == DUMMY then
        if CheckCoinJar() > 0 then return Run("data/event/common/offertory.txt") end
        return Run(E .. "offertory_empty.txt")
    end
    return false
end
)";
}

// GateNext is judged while the script loads, not in EventCheck, so bit 1 set by Nivva's text
// counts from the next load on. In the check, the branch for a party with Nivva comes first and
// returns false: it only shows or hides people and starts no event. Her own branch asks again
// whether she has joined, so that she cannot be recruited twice.
std::string Village() {
    // The script runs before the area's people stand, so showing or hiding someone here would reach nobody:
    // once Nivva has joined she is placed hidden in the square, and her mother, placed hidden at the entrance,
    // comes out when the party enters it; the check hides and shows them as the party enters each area.
    return Head(1) + R"(SetNPCArrange(NIVVA, 2, 450, 0, IsPlayerUnit(NIVVA))
SetNPCArrange(MEDRA, 2, -450, 0, false)
SetNPCArrange(RAVELL, 1, 400, 0, true)
SetNPCArrange(LORME, 3, 400, 0, false)
SetGimmick(1, 0, 2, 1110, -300, 0, 0)
GateNext(MAP_VILLAGE, EVENT_1)
)" + Check("MAP_VILLAGE", R"(    if npc == 0 and IsPlayerUnit(NIVVA) then
        if area == 1 then SetNPCShow(1, RAVELL) end
        if area == 2 then SetNPCHide(2, NIVVA) end
        return false
    end
    if npc == NIVVA and not IsPlayerUnit(NIVVA) then
        Release(MAP_TESMAR)
        return Run(E .. "nivva.txt")
    end
    if npc == MEDRA then return Run(E .. "shop.txt") end
    if npc == LORME then return Run("data/event/common/inn.txt") end
    if npc == RAVELL then
        if IsRegularUnit(ORLEN) then return Run(E .. "ravell_lead.txt") end
        return Run(E .. "ravell.txt")
    end
)");
}

// Quilla is placed hidden once she is a player unit, and the check tests the same thing before
// running her text. The shopkeeper stands in area 1 and Quilla in area 3, so the gate depends on
// the party walking through the whole place. It opens with bit 1, which only the text of the
// accepting answer sets.
std::string Tesmar() {
    return Head(2) + R"(SetNPCArrange(RAVELL, 1, 250, 0, false)
SetNPCArrange(QUILLA, 3, 300, 0, IsPlayerUnit(QUILLA))
SetGimmick(3, 0, 2, 1120, -300, 0, 0)
SetGimmick(3, 1, 3, 200, -150, 0, 0)
SetGimmick(2, 2, 0, 0, 250, 0, 0)
SetTreasure(2, 1320, -300, 0, 0)
GateNext(MAP_TESMAR, EVENT_1)
)" + Check("MAP_TESMAR", R"(    if npc == RAVELL then return Run(E .. "shop.txt") end
    if npc == QUILLA and not IsPlayerUnit(QUILLA) then
        Release(MAP_FOREST)
        return Run(E .. "quilla.txt")
    end
)");
}

// A dungeon: the save point in area 1, the boss on entering area 3, the after-text on coming back from it.
std::string Dungeon(int32_t place, const char* map, const char* boss, const char* mask, const char* next,
                    const char* records, const std::string& more) {
    // The won battle must be tested before the boss. On the way back the party is in area 3 with
    // bit 3 still clear, and BattleWon is what sets it; with the two tests swapped, the boss would
    // start again at once. "boss" is also the stem of the file names: "brolla" needs both
    // brolla.txt and brolla_after.txt. "records" runs as the script loads, while "more" is put at
    // the end of EventCheck and sees only what the earlier branches let through.
    return Head(place) + "SetNPCArrange(TOVIK, 1, -500, 0, false)\n" + records +
           "GateNext(" + map + ", EVENT_3)\n" +
           Check(map, std::string("    if npc == 0 and BattleWon(") + map + ", " + mask + ") then\n" +
                          "        Release(" + next + ")\n        return Run(E .. \"" + boss + "_after.txt\")\n    end\n" +
                          "    if npc == 0 and area == 3 and not IsEventClearFlag(" + map + ", EVENT_3) then\n" +
                          "        return Run(E .. \"" + boss + ".txt\")\n    end\n" +
                          "    if npc == TOVIK then return Run(E .. \"save.txt\") end\n" + more);
}

// Pimba is placed hidden so that brolla_after.txt has someone to show, and deleted again once she
// is in the party. The order matters: DeleteNPC can only follow the line that placed her.
std::string Forest() {
    // Levels run from 1 in the first area to 4 in the second, staying below the boss at 5. The
    // joined string passed to Dungeon is a temporary, which lives until the call has returned;
    // Dungeon copies it into its result and keeps no pointer.
    const std::string records = Enemies({
        {"FAIRY", 1, 200, 0, "AI_X_MOVE", 150, 150, {{"FAIRY", 1}, {"FAIRY", 1}}},
        {"FUZZBALL", 1, 600, 0, "AI_X_HOMING", 150, 150, {{"FUZZBALL", 2}, {"FAIRY", 1}}},
        {"CROW", 2, -400, 80, "AI_FLOAT", 200, 200, {{"CROW", 2}, {"CROW", 2}}},
        {"FAIRY", 2, 400, 0, "AI_X_MOVE", 100, 200, {{"FAIRY2", 3}, {"FAIRY", 2}, {"FUZZBALL", 2}}},
        {"FAIRY", 2, 700, 0, "AI_JUMP", 0, 0, {{"LAPPI", 4}}},
        {"FAIRY3", 3, -500, 0, "AI_STRAIGHT", 300, 200, {{"FAIRY3", 3}, {"FUZZBALL", 3}}},
    });
    // The wisp of the way in swings from where it is placed to about 115 to the right and back. Placed 50 left
    // of the exploding barrel, its whole swing lies within the barrel's blast, so that the barrel struck at any
    // moment clears the way; further right it could swing out of the blast's reach.
    return Dungeon(3, "MAP_FOREST", "brolla", "BOSS_BROLLA", "MAP_MISTLAKE",
                   (records + R"(SetStandGraphic(BROLLA)
SetNPCArrange(PIMBA, 3, 350, 0, true)
if IsPlayerUnit(PIMBA) then DeleteNPC(PIMBA, 3) end
SetTreasure(2, 1110, -150, 0, 0)
SetGimmick(2, 0, 4, 3, 200, 0, 0)
SetGimmick(1, 0, 1, 0, -250, 0, 0)
SetObstacle(1, 0, 0, -300, 60, 0)
)").c_str(),
                   "");
}

// The skating runs on three bits. Bit 4 is set when the course is tried, the rank flag of the
// minigame tells how it went, and bit 5 is set here just before the prize text, so the prize comes
// once. The DUMMY in area 2 is the way onto the ice: without item 960, found in the treasure of
// area 1, it refuses; after the prize it offers the hard course; otherwise the normal one.
std::string Mistlake() {
    const std::string records = Enemies({
        {"GHOST", 1, 300, 60, "AI_FLOAT_HOMING", 200, 200, {{"GHOST", 4}, {"FAIRY2", 4}}},
        {"FAIRY", 2, -450, 0, "AI_Y_MOVE", 60, 0, {{"FAIRY2", 5}, {"FAIRY2", 5}}},
        {"GHOST2", 2, 450, 60, "AI_Y_HOMING", 60, 0, {{"GHOST2", 5}, {"GHOST", 5}}},
        {"FAIRY", 2, 700, 0, "AI_X_MOVE", 100, 100, {{"KELVA", 6}}},
        {"GHOST", 3, -500, 60, "AI_FLOAT", 150, 150, {{"ONDRA", 6}, {"GHOST", 5}}},
    });
    // The last argument is the only extra check among the four places built by Dungeon. It needs
    // no test for the battle or the boss, because those branches have already returned by then;
    // its prize branch looks at area 2 alone.
    return Dungeon(4, "MAP_MISTLAKE", "kalda", "BOSS_KALDA", "MAP_BAMBOO",
                   (records + R"(SetStandGraphic(KALDA)
SetNPCArrange(FENNA, 3, 350, 0, true)
if IsPlayerUnit(FENNA) then DeleteNPC(FENNA, 3) end
SetNPCArrange(DUMMY, 2, -150, 0, false)
SetTreasure(1, 960, 600, 0, 0)
SetTreasure(3, 1120, 600, 0, 0)
SetObstacle(3, 0, 1, 200, 100, 0)
SetGimmick(1, 1, 3, 150, -200, 0, 0)
)").c_str(),
                   R"(    if npc == 0 and area == 2 and IsEventClearFlag(MAP_MISTLAKE, EVENT_4) and IsEventClearFlag(MAP_MINIGAME_RANK_B, EVENT_0) and not IsEventClearFlag(MAP_MISTLAKE, EVENT_5) then
        SetEventClearFlag(MAP_MISTLAKE, EVENT_5)
        return Run(E .. "skate_prize.txt")
    end
    if npc == DUMMY then
        if not IsGetItem(960) then return Run(E .. "skate_no_shoes.txt") end
        if IsEventClearFlag(MAP_MISTLAKE, EVENT_5) then return Run(E .. "skate_hard.txt") end
        return Run(E .. "skate.txt")
    end
)");
}

// Former and later opponents appear as ordinary field groups here: ZIRA and NOCTA are met at level
// 9, before their scripted battle at level 12 in the next place.
std::string Bamboo() {
    const std::string records = Enemies({
        {"CROW", 1, 300, 80, "AI_FLOAT_HOMING", 200, 200, {{"CROW", 7}, {"FAIRY3", 7}}},
        {"FAIRY3", 2, -450, 0, "AI_X_HOMING", 150, 150, {{"ZIRA2", 8}, {"FAIRY3", 7}}},
        {"FAIRY", 2, 450, 0, "AI_X_MOVE", 150, 150, {{"ZIRA", 9}}},
        {"GHOST", 3, -500, 60, "AI_FLOAT", 150, 150, {{"NOCTA", 9}, {"NOCTA2", 8}}},
    });
    // OSSIA gets a standing picture but no place in an area, since she appears only in the talk
    // after the battle. DRUSA likewise has just her picture, as the boss text starts on entering
    // area 3 and not by talking to someone.
    return Dungeon(5, "MAP_BAMBOO", "drusa", "BOSS_DRUSA", "MAP_DRAVEL",
                   (records + R"(SetStandGraphic(DRUSA)
SetStandGraphic(OSSIA)
ResetMarkerData(MAP_BAMBOO)
SetTreasure(2, 1330, 200, 0, 0)
SetGimmick(1, 2, 4, 8, -250, 0, 0)
)").c_str(),
                   "");
}

// The rivals' place, whose victory feeds the next one: BattleWon sets BOSS_VESS_MIR and the
// after-text gives item 930, and the farmer asks for both.
std::string Dravel() {
    const std::string records = Enemies({
        {"GHOST2", 1, 300, 60, "AI_FLOAT_HOMING", 200, 200, {{"GHOST2", 10}, {"HIGHFAIRY", 10}}},
        {"FAIRY", 2, -450, 0, "AI_X_MOVE", 150, 150, {{"BRISS", 11}, {"BRISS2", 10}}},
        {"GHOST", 2, 450, 60, "AI_STRAIGHT", 300, 150, {{"HARRA", 11}}},
        {"FAIRY3", 3, -500, 0, "AI_X_HOMING", 150, 150, {{"HIGHFAIRY", 11}, {"NOCTA2", 10}, {"ZIRA2", 10}}},
    });
    // "rivals" is a file stem and not a character, which is why the mask and the standing picture
    // are named separately.
    return Dungeon(6, "MAP_DRAVEL", "rivals", "BOSS_VESS_MIR", "MAP_SUNFARM",
                   (records + R"(SetStandGraphic(ZIRA)
ResetMarkerData(MAP_DRAVEL)
SetObstacle(2, 1, 0, -150, 300, 0)
SetObstacle(2, 1, 0, 250, 300, 0)
SetTreasure(2, 1210, 650, 0, 0)
SetGimmick(3, 2, 2, 1130, 500, 0, 0)
)").c_str(),
                   "");
}

// Has no scripted battle, so it is put together by hand instead of through Dungeon, and its gate
// waits for bit 1, the errand, where the others wait for bit 3. The farmer trades only if bit 1 is
// clear, the rivals are beaten and item 930 is held; failing any one of these he gives the waiting
// text. The castle is released on the map just before the trade's text runs.
std::string Sunfarm() {
    const std::string records = Enemies({
        {"FAIRY3", 1, 300, 0, "AI_X_HOMING", 150, 150, {{"FAIRY3", 12}, {"FAIRY2", 12}, {"FAIRY", 12}}},
        {"FAIRY", 2, -450, 60, "AI_FLOAT", 200, 200, {{"HIGHFAIRY2", 12}, {"HIGHFAIRY", 12}}},
        {"TUBBA", 2, 450, 0, "AI_X_MOVE", 150, 150, {{"TUBBA", 12}, {"FUZZBALL", 11}}},
        {"CROW", 3, -450, 80, "AI_FLOAT_HOMING", 150, 150, {{"CROW", 12}, {"CROW", 12}, {"CROW", 12}}},
    });
    // The farmer stands in area 3, so the party crosses all the field enemies' areas before the
    // errand can be done.
    return Head(7) + records + R"(SetNPCArrange(TOVIK, 1, -500, 0, false)
SetNPCArrange(HELVE, 3, 400, 0, false)
SetGimmick(2, 0, 3, 500, 200, 0, 0)
SetTreasure(3, 1220, -200, 0, 0)
GateNext(MAP_SUNFARM, EVENT_1)
)" + Check("MAP_SUNFARM", R"(    if npc == TOVIK then return Run(E .. "save.txt") end
    if npc == HELVE then
        if IsEventClearFlag(MAP_SUNFARM, EVENT_1) or not IsBossClearFlag(BOSS_VESS_MIR) or not IsGetItem(930) then
            return Run(E .. "farmer_wait.txt")
        end
        Release(MAP_QUENDAL)
        return Run(E .. "farmer.txt")
    end
)");
}

// The last place has no GateNext, and passes 0 to BattleWon, which then sets no boss flag. The
// door has two states to check: the key opens it the first time, and bit 1 stands in for the key
// afterwards, because door.txt takes it away. The wall and the figure at 700 are placed at each
// load and removed again when that bit is set. As in Dungeon, the won battle is tested before the
// boss's text, and peace.lua is named before the finale is run.
std::string Quendal() {
    // Areas 1 and 2 only: the third is left to the final battle.
    const std::string records = Enemies({
        {"GHOST2", 1, 300, 60, "AI_FLOAT_HOMING", 200, 200, {{"GHOST2", 13}, {"GHOST2", 13}}},
        {"FAIRY", 2, -450, 60, "AI_FLOAT", 150, 150, {{"HIGHFAIRY2", 14}, {"BRISS2", 13}}},
        {"FAIRY3", 2, 450, 0, "AI_X_HOMING", 150, 150, {{"ZIRA2", 13}, {"NOCTA2", 13}, {"FAIRY3", 13}}},
    });
    return Head(8) + records + R"(SetNPCArrange(TOVIK, 1, -500, 0, false)
SetStandGraphic(SKARVEL)
SetObstacle(2, 1, 0, 250, 300, 0)
SetObstacle(1, 0, 1, 0, 120, 0)
SetTreasure(1, 1130, 650, 0, 0)
-- A seal bars the far right of the great hall until the door is opened.
SetWallArrange(900, 2, false, 0, 700, 0, 0, 0, 0, -20, 1000, 20, -200, 0, 0)
SetNPCArrange(ENEMY_NONE, 2, 700, 0, false)
if IsEventClearFlag(MAP_QUENDAL, EVENT_1) then
    DeleteCollideObject(900)
    DeleteNPC(ENEMY_NONE, 2)
end
-- The hall's inner door (zone 4) needs the moon key, or that it was opened before.
if not IsGetItem(940) and not IsEventClearFlag(MAP_QUENDAL, EVENT_1) then DeleteAreaChangeObject(4) end
)" + Check("MAP_QUENDAL", R"(    if npc == 0 and BattleWon(MAP_QUENDAL, 0) then
        SetEventFileName("data/event/quendal/peace.lua")
        return Run(E .. "finale.txt")
    end
    if npc == 0 and area == 2 and IsGetItem(940) and not IsEventClearFlag(MAP_QUENDAL, EVENT_1) then
        return Run(E .. "door.txt")
    end
    if npc == 0 and area == 3 and not IsEventClearFlag(MAP_QUENDAL, EVENT_3) then
        return Run(E .. "skarvel.txt")
    end
    if npc == TOVIK then
        if IsAbnormalStatus(ORLEN, 0) then return Run(E .. "cure.txt") end
        return Run(E .. "save.txt")
    end
)");
}

}  // namespace

// There is no range check, so the place must be 0 to 8; any other number would read outside the
// table.
const char* StoryFolder(int32_t place) { return kFolders[place]; }

// Unlike StoryFolder this accepts any number: a place without a story gives an empty string, so
// appending the result changes nothing. The text is built anew at each call.
std::string StoryPlaceScript(int32_t place) {
    switch (place) {
    case 0: return Ostwen();
    case 1: return Village();
    case 2: return Tesmar();
    case 3: return Forest();
    case 4: return Mistlake();
    case 5: return Bamboo();
    case 6: return Dravel();
    case 7: return Sunfarm();
    case 8: return Quendal();
    default: return "";
    }
}

// Built on the first call and kept until the program ends, so the reference stays valid. The steps
// repeat by hand what the scripts do and must be changed along with them. A battle step names the
// text EventCheck picks, brolla.txt and not brolla_fight.txt, and a talk step may need the right
// answer: at QUILLA the story goes on only if she is taken along. Optional events, such as the
// skating, are left out.
const std::vector<RouteStep>& StoryRoute() {
    static const std::vector<RouteStep> route = {
        {0, 1, "enter", "-", "data/event/ostwen/prologue.txt"},
        {0, 2, "talk", "RASMOL", "data/event/ostwen/shop.txt"},
        {1, 1, "enter", "-", "data/event/village/arrive.txt"},
        {1, 2, "talk", "NIVVA", "data/event/village/nivva.txt"},
        {2, 1, "enter", "-", "data/event/tesmar/arrive.txt"},
        {2, 3, "talk", "QUILLA", "data/event/tesmar/quilla.txt"},
        {3, 1, "enter", "-", "data/event/forest/arrive.txt"},
        {3, 3, "battle", "-", "data/event/forest/brolla.txt"},
        {3, 3, "won", "-", "data/event/forest/brolla_after.txt"},
        {4, 1, "enter", "-", "data/event/mistlake/arrive.txt"},
        {4, 3, "battle", "-", "data/event/mistlake/kalda.txt"},
        {4, 3, "won", "-", "data/event/mistlake/kalda_after.txt"},
        {5, 1, "enter", "-", "data/event/bamboo/arrive.txt"},
        {5, 3, "battle", "-", "data/event/bamboo/drusa.txt"},
        {5, 3, "won", "-", "data/event/bamboo/drusa_after.txt"},
        {6, 1, "enter", "-", "data/event/dravel/arrive.txt"},
        {6, 3, "battle", "-", "data/event/dravel/rivals.txt"},
        {6, 3, "won", "-", "data/event/dravel/rivals_after.txt"},
        {7, 1, "enter", "-", "data/event/sunfarm/arrive.txt"},
        {7, 3, "talk", "HELVE", "data/event/sunfarm/farmer.txt"},
        {8, 1, "enter", "-", "data/event/quendal/arrive.txt"},
        {8, 2, "enter", "-", "data/event/quendal/door.txt"},
        {8, 3, "battle", "-", "data/event/quendal/skarvel.txt"},
        {8, 3, "won", "-", "data/event/quendal/finale.txt"},
    };
    return route;
}

// The fields are parted by single blanks, so none of them may contain one, and "-" keeps the
// fourth in place when nobody is spoken to. The fourth step becomes "1 2 talk NIVVA
// data/event/village/nivva.txt". The first line starts with "#" and holds no step.
std::string StoryRouteText() {
    std::string s = "# place area how who text: the story's steps from the new game to the ending\n";
    for (const RouteStep& r : StoryRoute())
        s += std::to_string(r.place) + " " + std::to_string(r.area) + " " + r.how + " " + r.who + " " + r.text + "\n";
    return s;
}

}  // namespace datatool
