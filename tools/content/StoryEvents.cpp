// The story's event texts (cp932, CR LF), the shared Lua helpers of the map scripts, the telop picture of
// every place and the route file. Each text ends with a command that ends or hands over the event; a boss
// text sets bit 2 of its place's event word before BATTLE, which the map script reads on the way back.
#include <string>
#include <vector>

#include "engine/assets/BmpFile.h"
#include "game/data/CharaId.h"
#include "game/data/EventText.h"
#include "platform/Cp932.h"
#include "tools/Canvas.h"
#include "tools/DataTree.h"
#include "tools/content/CharacterTable.h"
#include "tools/content/GlyphCanvas.h"
#include "tools/content/Story.h"

namespace datatool {
namespace {

namespace c = palvo::chara;

// Event commands address people by the name in the character table, not by id. Going through here
// means a name changed in the table reaches the commands built with it, and no text has to be
// edited.
std::string N(palvo::CHARA_ID id) { return GetCharaPlan(id).name; }

// Builds one event text line by line (UTF-8 here, cp932 in the archive).
class Text {
public:
    // Adds the semicolon and a blank line, so callers pass the bare command: "WAIT 60" gives "WAIT
    // 60;" and an empty line. A command without arguments keeps a trailing blank, so that "RECOVER
    // " comes out as "RECOVER ;", the same shape as "END ;".
    Text& Cmd(const std::string& line) { return Lines({line + ";", ""}); }
    // The speech is taken by value because the end mark "$e" is added to its last line: lines a
    // and b come out as the TALK line, a, b$e and a blank. The list must hold at least one line,
    // since back() of an empty vector is undefined.
    Text& Talk(palvo::CHARA_ID who, std::vector<std::string> speech) {
        speech.back() += "$e";
        lines_.push_back("TALK " + N(who) + ";");
        for (auto& s : speech) lines_.push_back(s);
        lines_.push_back("");
        return *this;
    }
    // STAND_ON and STAND_ACTIVE are followed by the next command on the very next line.
    Text& StandOn(palvo::CHARA_ID who, const char* side, int face = 0) {
        // No blank line is added, so whatever is chained next lands directly beneath.
        lines_.push_back("STAND_ON " + N(who) + " " + side + " " + std::to_string(face) + ";");
        return *this;
    }
    // Chained between StandOn and Talk when two people share the screen, to switch to the one
    // about to speak.
    Text& Active(palvo::CHARA_ID who, int face = 0) {
        lines_.push_back("STAND_ACTIVE " + N(who) + " " + std::to_string(face) + ";");
        return *this;
    }
    // The enemies follow the BATTLE line directly, one "name level;" a line, and nothing closes
    // the text after them. A flag that must be set has to be chained before this call, because the
    // battle takes over from here.
    Text& Battle(int music, std::vector<std::pair<palvo::CHARA_ID, int>> enemies) {
        lines_.push_back("BATTLE second " + std::to_string(music) + ";");
        for (auto& [id, level] : enemies) lines_.push_back(N(id) + " " + std::to_string(level) + ";");
        return *this;
    }
    Text& End() { return Last("END ;"); }
    // Writes the line exactly as given, so the caller spells out the whole closing command,
    // semicolon included, as in "MAP ;" or "EVENT brolla_fight.txt;".
    Text& Last(const std::string& line) {
        lines_.push_back(line);
        return *this;
    }
    // Each line is converted by itself and JoinEventLines puts them together, so the line ends are
    // decided in one place and never appear in the texts here.
    std::string Bytes() const {
        std::vector<std::string> cp;
        for (const std::string& l : lines_) cp.push_back(platform::Utf8ToCp932(l));
        return palvo::JoinEventLines(cp);
    }

private:
    Text& Lines(std::initializer_list<std::string> l) {
        lines_.insert(lines_.end(), l);
        return *this;
    }
    // UTF-8 lines in the order they play, without line ends; an empty string is a blank line of
    // the file.
    std::vector<std::string> lines_;
};

// The folder comes from the same table as the prefix E of the map scripts, so Run(E .. file) finds
// what is written here. The file name has to match the one in EventCheck, DIV or EVENT by hand;
// nothing compares them.
void Put(DataTree& tree, int32_t place, const std::string& file, const Text& t) {
    AddDataFile(tree, std::string("data/event/") + StoryFolder(place) + "/" + file, t.Bytes());
}

// The music of the bosses' battles and of the last one (17, which plays once, is the ending's).
constexpr int kBossMusic = 4;
// Used by the castle's battle alone; the four bosses before it share the other number.
constexpr int kLastMusic = 16;

void Ostwen(DataTree& tree) {
    const int p = 0;
    // FLAG 0 sets the bit that EventCheck tests on entering area 1. Without it the prologue would
    // start again at each entry. The standing pictures are put away before the closing message.
    Put(tree, p, "prologue.txt",
        Text()
            .Cmd("FADE IN 60")
            .Cmd("TELOP オストウェン")
            .Cmd("WAIT 60")
            .StandOn(c::ORLEN, "RIGHT")
            .Talk(c::ORLEN, {"ここがオストウェンの町……。", "ヴェッサ、ミレル、まずは町の人に話を聞こう。"})
            .StandOn(c::VESSA, "LEFT")
            .Active(c::VESSA)
            .Talk(c::VESSA, {"最近、村の方で妖精が暴れているらしいわ。"})
            .Cmd("STAND_NO_ACTIVE " + N(c::VESSA))
            .Cmd("STAND_OFF ALL")
            .Cmd("FLAG 0")
            .Cmd("MESS 市場通りの先から村へ行ける")
            .End());
    Put(tree, p, "shop.txt",
        Text().Talk(c::RASMOL, {"いらっしゃい。旅の支度ならここで揃うよ。"}).Cmd("SHOP " + N(c::RASMOL) + " 0").End());
    // The script picks between this and the next text: this one only with at least 100 money and a
    // random draw of 0, the hint about the offertory box otherwise.
    Put(tree, p, "helve_a.txt", Text().Talk(c::HELVE, {"村の向こうの森には熊みたいに強い岩使いがいるってさ。"}).End());
    Put(tree, p, "helve_b.txt",
        Text().Cmd("DIR " + N(c::HELVE) + " LEFT").Talk(c::HELVE, {"裏路地のお賽銭箱、たまに小銭が入ってるんだ。"}).End());
    Put(tree, p, "offertory_empty.txt", Text().Cmd("MESS お賽銭箱は空っぽだ").End());
}

void Village(DataTree& tree) {
    const int p = 1;
    Put(tree, p, "arrive.txt",
        Text().Cmd("TELOP 村").Cmd("PLAY_SE 28").Talk(c::ORLEN, {"のどかな村ね。広場に誰かいるみたい。"}).Cmd("FLAG 0").End());
    // FLAG 1 is the bit the village's GateNext waits for. HIDE takes her off the square at once;
    // on later visits the map script places her hidden, because ADD has made her a player unit.
    // Texts that open a new place close with MAP instead of END.
    Put(tree, p, "nivva.txt",
        Text()
            .StandOn(c::NIVVA, "LEFT")
            .Talk(c::NIVVA, {"森の妖精たちがおかしいの。", "わたしも一緒に行くわ！"})
            .Cmd("ANIM " + N(c::NIVVA) + " ATTACK")
            .Cmd("WAIT 30")
            .Cmd("ADD " + N(c::NIVVA) + " 3")
            .Cmd("HIDE " + N(c::NIVVA))
            .Cmd("FLAG 1")
            .Cmd("MESS テスマルへ行けるようになった")
            .Last("MAP ;"));
    Put(tree, p, "shop.txt",
        Text().Talk(c::MEDRA, {"薬も武器も、村の店にしてはいい品よ。"}).Cmd("SHOP " + N(c::MEDRA) + " 1").End());
    Put(tree, p, "ravell.txt", Text().Talk(c::RAVELL, {"ニッヴァをよろしくね。", "あの子、森の奥にも詳しいのよ。"}).End());
    Put(tree, p, "ravell_lead.txt", Text().Talk(c::RAVELL, {"あなたが隊の先頭なのね。頼もしいわ。"}).End());
}

void Tesmar(DataTree& tree) {
    const int p = 2;
    // SPEED is raised for this one greeting and set back to 0 before the text goes on; the
    // forest's boss talk brackets its speech in the same way.
    Put(tree, p, "arrive.txt", Text().Cmd("TELOP テスマル").Cmd("SPEED 20").Talk(c::RAVELL, {"いらっしゃいませ！"}).Cmd("SPEED 0").Cmd("FLAG 0").End());
    Put(tree, p, "shop.txt",
        Text().Talk(c::RAVELL, {"腕利きの旅人向けの品よ。"}).Cmd("SHOP " + N(c::RAVELL) + " 2").End());
    // DIV takes pairs of an answer and the text it leads to, and closes this one. Both files are
    // written below, and renaming either means changing it here too.
    Put(tree, p, "quilla.txt",
        Text()
            // on the right: the choice that follows stands left of the middle, over a left-hand speaker's face
            .StandOn(c::QUILLA, "RIGHT")
            .Talk(c::QUILLA, {"倉庫で雨宿りしてたの。", "あなたたち、妖精退治に行くんでしょ？"})
            .Last("DIV 仲間にする quilla_yes.txt 断る quilla_no.txt;"));
    Put(tree, p, "quilla_yes.txt",
        Text()
            .Cmd("ADD " + N(c::QUILLA) + " 4")
            .Cmd("HIDE " + N(c::QUILLA))
            .Cmd("FLAG 1")
            .Cmd("GET 1120 2 true")
            .Cmd("MESS 森へ行けるようになった")
            .Last("MAP ;"));
    // Sets no flag and adds nobody, so talking to her again brings the same question and the gate
    // to the next place stays shut.
    Put(tree, p, "quilla_no.txt", Text().Talk(c::QUILLA, {"そう……気が変わったらまた来てね。"}).End());
}

// A boss: the meeting, bit 2 set, the battle; afterwards the place's after-text.
void Forest(DataTree& tree) {
    const int p = 3;
    Put(tree, p, "arrive.txt", Text().Cmd("TELOP 森").Cmd("FLAG 0").End());
    Put(tree, p, "save.txt",
        Text().Talk(c::TOVIK, {"ここで一休みしていきな。", "キャンプで記録もできるぞ。"}).Cmd("RECOVER ").End());
    // Hands over to the fight text by EVENT, so the route and EventCheck name only this first
    // half.
    Put(tree, p, "brolla.txt",
        Text()
            .Cmd("CAMERA " + N(c::ORLEN) + " 200 40 60")
            .Cmd("WAIT 60")
            .Cmd("SHAKE 30")
            .StandOn(c::BROLLA, "LEFT")
            .Cmd("SPEED 60")
            .Talk(c::BROLLA, {"この森の岩はすべてわたしのもの。", "帰らないなら砕くまで！"})
            .Cmd("SPEED 0")
            .Last("EVENT brolla_fight.txt;"));
    // FLAG 2 has to stand before the battle: BattleWon asks for that bit on the way back, and
    // without it the after-text would not be chosen and the boss would start over.
    Put(tree, p, "brolla_fight.txt", Text().Cmd("FLAG 2").Battle(kBossMusic, {{c::BROLLA, 5}, {c::FUZZBALL, 3}}));
    // The map script has placed her hidden in area 3, so SHOW must come before she is turned and
    // speaks. Once she has joined, the script deletes her from the area on later loads.
    Put(tree, p, "brolla_after.txt",
        Text()
            .Cmd("FADE WHITE_IN 30")
            .Cmd("SHOW " + N(c::PIMBA))
            .Cmd("DIR " + N(c::PIMBA) + " LEFT")
            .StandOn(c::PIMBA, "LEFT")
            .Talk(c::PIMBA, {"助かったわ！ ブローラに閉じ込められてたの。", "お礼にわたしも戦う！"})
            .Cmd("ADD " + N(c::PIMBA) + " 5")
            .Cmd("MONEY 300 true")
            .Cmd("MESS 霧の湖へ行けるようになった")
            .Last("MAP ;"));
}

void Mistlake(DataTree& tree) {
    const int p = 4;
    Put(tree, p, "arrive.txt", Text().Cmd("TELOP 霧の湖").Cmd("PLAY_BGM 12").Cmd("FLAG 0").End());
    Put(tree, p, "save.txt", Text().Talk(c::TOVIK, {"湖の霧は体にこたえる。休んでいけ。"}).Cmd("RECOVER ").End());
    // Reached only with item 960 in hand and before the prize has been given; the script picks
    // skate_no_shoes.txt or skate_hard.txt in the other cases.
    Put(tree, p, "skate.txt",
        Text()
            .Talk(c::ORLEN, {"湖が凍っている……。", "スケート靴で滑ってみる？"})
            .Last("DIV 滑る skate_go.txt やめる skate_stay.txt;"));
    // FLAG 4 is set before the game starts, since MINIGAME closes the text. The script wants this
    // bit, together with the rank flag, before it gives the prize.
    Put(tree, p, "skate_go.txt", Text().Cmd("FLAG 4").Last("MINIGAME 0;"));
    // Holds nothing but END, because DIV needs a text for the refusal as well. No bit changes, so
    // the question can be asked again.
    Put(tree, p, "skate_stay.txt", Text().End());
    Put(tree, p, "skate_hard.txt", Text().Cmd("MESS 上級コースに挑戦する").Last("MINIGAME 1;"));
    Put(tree, p, "skate_no_shoes.txt", Text().Talk(c::ORLEN, {"凍った湖……滑るための靴が要りそう。"}).End());
    // Sets no flag itself: the script sets bit 5 just before running it, which keeps the two items
    // from being given twice.
    Put(tree, p, "skate_prize.txt",
        Text().Talk(c::ORLEN, {"湖のほとりに何か光っている。"}).Cmd("GET 950 1 true").Cmd("GET 1210 1 true").End());
    // The background is exchanged between FADE OUT and FADE IN, so the change is not seen. There
    // is no separate fight text here; the talk, the flag and the battle follow each other in one
    // file.
    Put(tree, p, "kalda.txt",
        Text()
            .Cmd("FADE OUT 30")
            .Cmd("AREABG 1")
            .Cmd("FADE IN 30")
            .StandOn(c::KALDA, "LEFT")
            .Talk(c::KALDA, {"霧を晴らしたいなら、わたしを倒すことね。"})
            .Cmd("PLAY_BGM -1")
            .Cmd("FLAG 2")
            .Battle(kBossMusic, {{c::KALDA, 8}, {c::GHOST, 6}}));
    Put(tree, p, "kalda_after.txt",
        Text()
            .Cmd("SHOW " + N(c::FENNA))
            .StandOn(c::FENNA, "LEFT")
            .Talk(c::FENNA, {"霧が晴れた……。", "この剣、あなたたちのために振るうわ。"})
            .Cmd("ADD " + N(c::FENNA) + " 8")
            .Cmd("MESS 竹林へ行けるようになった")
            .Last("MAP ;"));
}

void Bamboo(DataTree& tree) {
    const int p = 5;
    Put(tree, p, "arrive.txt", Text().Cmd("TELOP 竹林").Cmd("FLAG 0").End());
    Put(tree, p, "save.txt", Text().Talk(c::TOVIK, {"竹林は迷いやすい。ここで休め。"}).Cmd("RECOVER ").End());
    Put(tree, p, "drusa.txt",
        Text()
            .StandOn(c::DRUSA, "LEFT")
            .Talk(c::DRUSA, {"毒の霧へようこそ。", "二度と出られないわよ。"})
            .Cmd("ANIM " + N(c::ORLEN) + " BATTLE_IDLE")
            .Cmd("FLAG 2")
            .Battle(kBossMusic, {{c::DRUSA, 9}, {c::CROW, 7}}));
    // She is not placed in any area of the bamboo script, which only loads her standing picture,
    // so no SHOW or HIDE is needed around the ADD.
    Put(tree, p, "drusa_after.txt",
        Text()
            .StandOn(c::OSSIA, "LEFT")
            .Talk(c::OSSIA, {"星が告げていたわ。", "あなたたちと行けと。"})
            .Cmd("ADD " + N(c::OSSIA) + " 11")
            .Cmd("MESS 【" + N(c::OSSIA) + "】が仲間になった")
            .Cmd("MESS 遺跡へ行けるようになった")
            .Last("MAP ;"));
}

void Dravel(DataTree& tree) {
    const int p = 6;
    Put(tree, p, "arrive.txt", Text().Cmd("TELOP 遺跡").Cmd("FLAG 0").End());
    Put(tree, p, "save.txt", Text().Talk(c::TOVIK, {"遺跡の奥から嫌な気配がする。休んでおけ。"}).Cmd("RECOVER ").End());
    // Both standing pictures are put up first and STAND_ACTIVE then moves between them, once
    // before each speech.
    Put(tree, p, "rivals.txt",
        Text()
            .StandOn(c::VESSA, "RIGHT")
            .StandOn(c::MIREL, "LEFT")
            .Active(c::VESSA)
            .Talk(c::VESSA, {"ジーラとノクタ……わたしたちの宿敵よ。"})
            .Active(c::MIREL)
            .Talk(c::MIREL, {"ここはわたしとヴェッサに任せて！"})
            .Cmd("STAND_OFF " + N(c::MIREL))
            .Cmd("FLAG 2")
            .Battle(kBossMusic, {{c::ZIRA, 12}, {c::NOCTA, 12}}));
    // Item 930 given here is what the farmer of the next place asks for. Without it his script
    // would only ever pick the waiting text.
    Put(tree, p, "rivals_after.txt",
        Text()
            .Talk(c::VESSA, {"決着はついたわ。", "この先の花畑を抜ければ城よ。"})
            .Cmd("GET 930 1 true")
            .Cmd("MESS 花畑へ行けるようになった")
            .Last("MAP ;"));
}

void Sunfarm(DataTree& tree) {
    const int p = 7;
    Put(tree, p, "arrive.txt", Text().Cmd("TELOP 花畑").Cmd("FLAG 0").End());
    Put(tree, p, "save.txt", Text().Talk(c::TOVIK, {"城はもうすぐだ。ここで休んでいけ。"}).Cmd("RECOVER ").End());
    // Trades item 930 for 940, the key that the castle's script looks for. FLAG 1 opens the gate
    // there and also marks the trade as done, so it is not offered twice.
    Put(tree, p, "farmer.txt",
        Text()
            .Talk(c::HELVE, {"星の鍵を持っているのかい？", "なら城の扉を開ける月の鍵を渡そう。"})
            .Cmd("LOST 930 1")
            .Cmd("GET 940 1 true")
            .Cmd("AREABG 4")
            .Cmd("FLAG 1")
            .Cmd("MESS 城へ行けるようになった")
            .Last("MAP ;"));
    // Serves before the trade and after it: the script falls back to this text once bit 1 is set.
    Put(tree, p, "farmer_wait.txt", Text().Talk(c::HELVE, {"城の扉は星と月の鍵がないと開かないよ。"}).End());
}

void Quendal(DataTree& tree) {
    const int p = 8;
    Put(tree, p, "arrive.txt", Text().Cmd("TELOP 城").Cmd("FLAG 0").End());
    Put(tree, p, "save.txt", Text().Talk(c::TOVIK, {"最後の戦いだ。準備はいいか。"}).Cmd("RECOVER ").End());
    Put(tree, p, "cure.txt",
        Text().Talk(c::TOVIK, {"毒にやられているな。これを持っていけ。"}).Cmd("GET 1310 1 true").Cmd("RECOVER ").End());
    // The key is used up, so FLAG 1 has to take its place: the castle's script keeps the inner
    // door when either the key is held or this bit is set. Dropping the flag would shut the door
    // again.
    Put(tree, p, "door.txt",
        Text().Cmd("PLAY_SE 1").Cmd("LOST 940 1").Cmd("MESS 月の鍵で扉が開いた").Cmd("FLAG 1").End());
    // The only boss met alone, at level 15. As with the others, FLAG 2 comes straight before the
    // battle.
    Put(tree, p, "skarvel.txt",
        Text()
            .Cmd("FADE OUT 30")
            .Cmd("CAMERA なし 0 60 60")
            .Cmd("FADE IN 30")
            .Cmd("WAIT 30")
            .StandOn(c::SKARVEL, "LEFT")
            .Talk(c::SKARVEL, {"よくここまで来たわね。", "でも、この城で終わりよ。"})
            .StandOn(c::ORLEN, "RIGHT")
            .Active(c::ORLEN)
            .Talk(c::ORLEN, {"終わらせるのは、わたしたちよ！"})
            .Cmd("SHAKE 60")
            .Cmd("FLAG 2")
            .Battle(kLastMusic, {{c::SKARVEL, 15}}));
    // The last words are said in the room; then the screen turns white, and the ending clears from white.
    // A fade is drawn over the message window, so no talk may stand under a white-out.
    Put(tree, p, "finale.txt",
        Text()
            .Cmd("PLAY_BGM 17")
            .Talk(c::ORLEN, {"霧が晴れていく……。", "みんな、ありがとう。"})
            .Cmd("FADE WHITE_OUT 60")
            .Last("ENDING ;"));
}

// The helpers every map script loads first (DoFIleBuffer).
const char* kHelpers = R"(-- Helpers shared by the map scripts.
function Run(path)
    SetEventText(path)
    return true
end
-- Back from a place's scripted battle: bit 2 of the place's word was set just before it.
function BattleWon(place, mask)
    if CheckBattleStatus(2) and IsEventClearFlag(place, EVENT_2) then
        ResetEventClearFlag(place, EVENT_2)
        SetEventClearFlag(place, EVENT_3)
        if mask ~= 0 then SetBossClearFlag(mask) end
        return true
    end
    return false
end
-- The way on into the next place (zone 5) stays shut until the place's story is done.
function GateNext(place, bit)
    if not IsEventClearFlag(place, bit) then DeleteAreaChangeObject(5) end
end
function Release(place)
    SetMapReleaseFlag(place, true)
end
)";

// Run by the last place's EventCheck when the final battle is won: the whole world opens.
const char* kPeace = R"(-- Peace: every place is free to visit.
for place = MAP_OSTWEN, MAP_QUENDAL do
    SetMapReleaseFlag(place, true)
end
)";

// The places' names as the telops show them: written downwards in the banner, the map's name under it.
const char* const kTelopNames[9][2] = {
    {"オストウェン", "OSTWEN"}, {"村", "VILLAGE"},       {"テスマル", "TESMAR"}, {"森", "FOREST"},
    {"霧の湖", "MIST LAKE"},     {"竹林", "BAMBOO"},      {"遺跡", "DRAVEL"},     {"花畑", "SUN FARM"},
    {"城", "QUENDAL"},
};

// A tall banner in the middle of the screen (the picture is drawn 250 x 500 about the centre). The message
// window's top edge is 148 below the centre, where the picture's row 360 of 512 falls, and the telop often
// shows with the first lines of talk: the banner keeps above row 344, the rest of the sheet clear.
std::vector<uint8_t> Telop(int32_t place) {
    // The sheet is twice as high as wide, and the banner takes rows 16 to 343 of it.
    constexpr int kW = 256, kH = 512, kTop = 16, kBottom = 344;
    Canvas canvas(kW, kH, 0);
    // 48 columns stay clear on either side, which leaves a banner 160 wide and 328 high.
    canvas.FillRect(48, kTop, kW - 96, kBottom - kTop, 0xD0101830u);
    canvas.FrameRect(48, kTop, kW - 96, kBottom - kTop, 4, 0xFFE0C060u);
    // A thin second frame, 10 inside the first on each side: it starts at column 58, row 26 and
    // measures 140 by 308.
    canvas.FrameRect(58, kTop + 10, kW - 116, kBottom - kTop - 20, 1, 0xFFE0C060u);
    // The name downwards in the room above the map's name, centred in it.
    const std::string name = kTelopNames[place][0];
    // Each character of these names takes two bytes in cp932, so half the length is the count:
    // オストウェン has 12 bytes and 6 characters. A half-width letter would take one byte and be counted
    // as half.
    const int characters = static_cast<int>(platform::Cp932(name.c_str()).size()) / 2;
    // A step of 43 leaves 3 rows between characters 40 high. The room runs from row 40 to 300,
    // which is 260 rows.
    constexpr int kHeight = 40, kStep = 43, kRoomTop = kTop + 24, kRoomBottom = kBottom - 44;
    // The last character needs its height but no gap after it. Six characters use 5 * 43 + 40 =
    // 255 rows and just fit the room; seven would need 298.
    const int used = (characters - 1) * kStep + kHeight;
    GlyphInk ink;
    ink.color = 0xFFF8F0D0u;
    ink.outline = 0xFF302010u;
    ink.bold = true;
    // The rows left over are halved above the name: six characters start at 40 + 5 / 2 = 42, a
    // single one at 40 + 220 / 2 = 150.
    DrawGlyphTextVertical(canvas, kW / 2, kRoomTop + (kRoomBottom - kRoomTop - used) / 2, name, kHeight, kStep, ink);
    // A rule at row 304 parts the two names; the map's name follows at row 314, above the inner
    // frame's lower edge at 334.
    canvas.FillRect(72, kRoomBottom + 4, kW - 144, 2, 0xFFE0C060u);
    canvas.TextCentered(kW / 2, kRoomBottom + 14, kTelopNames[place][1], 0xFFE0C060u, 2);
    return kovolib::WriteBmp32(canvas.Rgba().data(), kW, kH);
}

void Build(DataTree& tree) {
    Ostwen(tree);
    Village(tree);
    Tesmar(tree);
    Forest(tree);
    Mistlake(tree);
    Bamboo(tree);
    Dravel(tree);
    Sunfarm(tree);
    Quendal(tree);
    // This path is the one Head writes into each script's DoFIleBuffer line, so the two must
    // change together.
    AddDataFile(tree, "data/event/common/story.lua", std::string(kHelpers));
    // Named by the castle's script in SetEventFileName when the last battle is won.
    AddDataFile(tree, "data/event/quendal/peace.lua", std::string(kPeace));
    // The nine places index the folder table and the names table alike, so a tenth would need a
    // row in both before this bound is raised.
    for (int32_t place = 0; place < 9; ++place)
        AddDataFile(tree, std::string("data/event/") + StoryFolder(place) + "/telop.bmp", Telop(place));
    // Goes to the tree directly, under a name outside "data/".
    const std::string route = StoryRouteText();
    tree.AddFile("story_route.txt", std::vector<uint8_t>(route.begin(), route.end()));
}

// Constructed during static initialisation, which is how Build gets known without being called by
// name anywhere here.
const ContentRegistrar registrar(42, "story", Build);

}  // namespace
}  // namespace datatool
