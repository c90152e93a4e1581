// The event texts in the event archive: the opening of a new game in Ostwen, the inn, the shop and the
// offertory box with its choice. The map scripts pick them with SetEventText from EventCheck; a script that
// runs the opening registers Orlen's portrait first (SetStandGraphic), since the opening shows it.
#include <string>
#include <vector>

#include "game/data/CharaId.h"
#include "game/data/EventText.h"
#include "platform/Cp932.h"
#include "tools/DataTree.h"
#include "tools/content/CharacterTable.h"

namespace datatool {
namespace {

namespace c = palvo::chara;

// The character's name as event texts write it (its .cfg's first line).
std::string Name(palvo::CHARA_ID id) { return GetCharaPlan(id).name; }

void Add(DataTree& tree, const std::string& path, const std::vector<std::string>& utf8Lines) {
    std::vector<std::string> lines;
    for (const std::string& line : utf8Lines) lines.push_back(platform::Utf8ToCp932(line));
    AddDataFile(tree, path, palvo::JoinEventLines(lines));
}

void Build(DataTree& tree) {
    const std::string orlen = Name(c::ORLEN);
    const std::string lorme = Name(c::LORME);
    const std::string tovik = Name(c::TOVIK);
    Add(tree, "data/event/ostwen/opening.txt",
        {"FADE IN 60;", "", "STAND_ON " + orlen + " RIGHT 0;", "TALK " + orlen + ";", "ここがオストウェンの町ね。",
         "まずは町の人に話を聞いてみましょう。$e", "", "STAND_OFF ALL;", "", "FLAG 0;", "", "END ;"});
    // The rest holds the heroine while its notice shows, so that a press meant to close it cannot start the
    // innkeeper's talk again.
    Add(tree, "data/event/common/inn.txt",
        {"TALK " + lorme + ";", "ようこそ。ゆっくり休んでいってね。$e", "", "FADE OUT 30;", "", "RECOVER ;", "",
         "WAIT 30;", "", "FADE IN 30;", "", "MESS 体力が回復した;", "", "WAIT 120;", "", "END ;"});
    Add(tree, "data/event/common/shop.txt",
        {"TALK " + tovik + ";", "いらっしゃい！ 見ていってくれ。$e", "", "SHOP " + tovik + " 0;", "", "END ;"});
    Add(tree, "data/event/common/offertory.txt",
        {"TALK " + lorme + ";", "お賽銭箱に小銭が入っている。$e", "", "DIV 受け取る offertory_take.txt やめておく "
         "offertory_leave.txt;", "", "END ;"});
    Add(tree, "data/event/common/offertory_take.txt", {"MONEY 0 true;", "", "END ;"});
    Add(tree, "data/event/common/offertory_leave.txt", {"END ;"});
}

const ContentRegistrar registrar(41, "event texts", Build);

}  // namespace
}  // namespace datatool
