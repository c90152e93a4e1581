#include "tools/content/CharacterTable.h"

namespace datatool {
namespace {

using R = CharaRole;
using S = CharaShape;
namespace c = palvo::chara;

// Attack-kind codes of the general enemies: between them every shot family (0..110, with the four status
// variants) and every support kind (1000..1031) appears. The spray of family 30, which lands the most shots,
// goes to the weakest of them. The general enemies carry no spell bars: their class has no spell card to play
// when a life is lost. Neither do the named enemies without spell cards (Kelva, Lappi, Ondra, Tubba, Zira, Nocta,
// Briss), whose dodge phase would otherwise wait for a card that never comes.
const std::vector<CharaPlan> kPlans = {
    {c::SYSTEM, R::PartyDummy, S::None, "", "", 0, 0, 1, 0, {}, {}},
    {c::ORLEN, R::Party, S::Humanoid, "ORLEN", "オルレン", 0xD04040, 0xF0E060, 1, 0,
     {"光符「ルミナスレイ」", "光符「プリズムアロー」", "極光「オーロラヴェール」"}, {}},
    {c::VESSA, R::Party, S::Humanoid, "VESSA", "ヴェッサ", 0x4060D0, 0xE0E0F0, 1, 0,
     {"氷符「フロストランス」", "氷符「ダイヤモンドダスト」", "凍界「ホワイトアウト」"}, {}},
    {c::NIVVA, R::Party, S::Humanoid, "NIVVA", "ニッヴァ", 0x40A050, 0x603010, 1, 0,
     {"木符「リーフカッター」", "木符「グリーンウォール」", "森羅「ワイルドグロウ」"}, {}},
    {c::QUILLA, R::Party, S::Humanoid, "QUILLA", "クイラ", 0xA050C0, 0xF0C0F0, 1, 0,
     {"羽符「フェザーダンス」", "羽符「ウィンドカッター」", "天翔「スカイハイ」"}, {}},
    {c::MIREL, R::Party, S::Humanoid, "MIREL", "ミレル", 0x3090A0, 0xF0F080, 1, 0,
     {"人形「リトルマーチ」", "人形「ドールズパレード」", "操符「マリオネットライン」"}, {}},
    {c::PIMBA, R::Party, S::Humanoid, "PIMBA", "ピンバ", 0xE08020, 0x804020, 1, 0,
     {"炎符「ファイアボール」", "炎符「フレイムピラー」", "爆炎「ビッグバン」"}, {}},
    {c::FENNA, R::Party, S::Humanoid, "FENNA", "フェンナ", 0x808080, 0x40C0F0, 1, 0,
     {"剣符「クロススラッシュ」", "剣符「ソニックエッジ」", "剣舞「ブレードワルツ」"}, {}},
    {c::OSSIA, R::Party, S::Humanoid, "OSSIA", "オッシア", 0x6040A0, 0xD0A040, 1, 0,
     {"星符「スターダスト」", "星符「メテオフォール」", "天球「プラネタリウム」"}, {}},
    {c::ENEMY_NONE, R::EnemyDummy, S::None, "", "", 0, 0, 1, 0, {}, {}},
    {c::SKARVEL, R::Boss, S::Humanoid, "SKARVEL", "スカーヴェル", 0x903030, 0x202020, 2.5f, 2,
     {"呪符「スカーレットチェイン」", "呪詛「ブラッドムーン」"}, {}},
    {c::DRUSA, R::Boss, S::Humanoid, "DRUSA", "ドルーサ", 0x508030, 0xC0C040, 2.0f, 1,
     {"毒符「ヴェノムミスト」"}, {}},
    {c::KALDA, R::Boss, S::Humanoid, "KALDA", "カルダ", 0x305080, 0xA0D0F0, 2.2f, 2,
     {"水符「タイダルウェーブ」", "水禍「メイルシュトローム」"}, {}},
    // A boss's caption reads row (spell bars - bars left) of its names while the first bar is still whole: Brolla's
    // two cards show rows 0 and 1. Its cards are the densest patterns of the game and it is the first boss a player
    // meets, where one shot of a card costs the dodging member a life: two bars, not three.
    {c::BROLLA, R::Boss, S::Humanoid, "BROLLA", "ブローラ", 0xB07030, 0xF0D090, 1.5f, 2,
     {"岩符「ロックフォール」", "岩符「アースクエイク」", "大地「ガイアブレイク」"}, {}},
    {c::LAPPI, R::Boss, S::Humanoid, "LAPPI", "ラッピ", 0xF0A0B0, 0x804020, 1.6f, 0,
     {"", "兎符「ラビットジャンプ」"}, {}},
    {c::HIGHFAIRY, R::Enemy, S::Fairy, "HFAIRY", "大妖精", 0x50C080, 0xF0F0A0, 1.6f, 0, {}, {61, 80, 90, 1010, 3}},
    {c::ONDRA, R::Boss, S::Humanoid, "ONDRA", "オンドラ", 0x706050, 0xE0B060, 1.8f, 0,
     {"", "音符「ソニックブーム」"}, {}},
    {c::HARRA, R::Boss, S::Humanoid, "HARRA", "ハッラ", 0xC04080, 0x202040, 2.4f, 0,
     {"", "花符「ローズストーム」", "花禍「ブルームバースト」"}, {}},
    {c::KELVA, R::Boss, S::Humanoid, "KELVA", "ケルヴァ", 0x2070B0, 0xF0F0F0, 2.0f, 0,
     {"", "雷符「サンダーボルト」"}, {}},
    {c::TUBBA, R::Boss, S::Humanoid, "TUBBA", "トゥッバ", 0x907050, 0x40A040, 1.8f, 0,
     {"", "樽符「ローリングバレル」"}, {}},
    {c::FAIRY, R::Enemy, S::Fairy, "FAIRY", "妖精", 0x60A0F0, 0xF0F0F0, 1.0f, 0, {}, {0, 10, 1, 20, 0}},
    {c::FAIRY2, R::Enemy, S::Fairy, "FAIRY2", "青い妖精", 0x3050E0, 0xC0E0F0, 1.2f, 0, {}, {10, 11, 21, 40, 1000}},
    {c::FAIRY3, R::Enemy, S::Fairy, "FAIRY3", "赤い妖精", 0xE04040, 0xF0C0C0, 1.3f, 0, {}, {50, 60, 2, 70, 1020}},
    {c::HIGHFAIRY2, R::Enemy, S::Fairy, "HFAIRY2", "夜の大妖精", 0x404090, 0xE0E060, 1.8f, 0, {}, {100, 110, 60, 1030, 4}},
    {c::GHOST, R::Enemy, S::Ghost, "GHOST", "幽霊", 0xC0C0E0, 0x6060A0, 1.1f, 0, {}, {0, 1, 3, 20, 1021}},
    {c::GHOST2, R::Enemy, S::Ghost, "GHOST2", "怨霊", 0x8080B0, 0xA02020, 1.4f, 0, {}, {70, 71, 90, 1031, 1001}},
    {c::ZIRA, R::Boss, S::Humanoid, "ZIRA", "ジーラ", 0x20A0A0, 0xF0F080, 2.2f, 0,
     {"", "風符「ゲイルスピア」", "風禍「テンペスト」"}, {}},
    {c::ZIRA2, R::Enemy, S::Humanoid, "ZIRA2", "ジーラの影", 0x107070, 0x808040, 1.5f, 0, {}, {80, 81, 110, 1011, 50}},
    {c::NOCTA, R::Boss, S::Humanoid, "NOCTA", "ノクタ", 0x302050, 0xC0C0F0, 2.4f, 0,
     {"", "闇符「シャドウバインド」", "闇夜「ミッドナイトベール」"}, {}},
    {c::NOCTA2, R::Enemy, S::Humanoid, "NOCTA2", "ノクタの影", 0x201030, 0x8080A0, 1.5f, 0, {}, {90, 92, 100, 60, 1020}},
    {c::BRISS, R::Boss, S::Humanoid, "BRISS", "ブリス", 0xD0D040, 0x4040C0, 2.6f, 0,
     {"", "光線「ブリスレーザー」", "閃光「フラッシュオーバー」"}, {}},
    {c::BRISS2, R::Enemy, S::Humanoid, "BRISS2", "ブリスの影", 0x909020, 0x202080, 1.6f, 0, {}, {110, 111, 62, 40, 1030}},
    {c::FUZZBALL, R::Enemy, S::Ball, "FUZZBALL", "毛玉", 0xE0D0B0, 0x806040, 0.8f, 0, {}, {0, 30, 10, 20, 1000}},
    {c::CROW, R::Enemy, S::Bird, "CROW", "鴉", 0x303030, 0xF0C020, 0.9f, 0, {}, {20, 40, 50, 0, 1}},
    {c::DUMMY, R::FieldDummy, S::None, "", "", 0, 0, 1, 0, {}, {}},
    {c::LORME, R::Field, S::Humanoid, "LORME", "ロルメ", 0x806040, 0xE0C0A0, 1, 0, {}, {}},
    {c::TOVIK, R::Field, S::Humanoid, "TOVIK", "トヴィク", 0x407040, 0xC0A060, 1, 0, {}, {}},
    {c::RASMOL, R::Field, S::Humanoid, "RASMOL", "ラスモル", 0x705030, 0xD0D0D0, 1, 0, {}, {}},
    {c::RAVELL, R::Field, S::Humanoid, "RAVELL", "ラヴェル", 0xA03060, 0xF0E0B0, 1, 0, {}, {}},
    {c::MEDRA, R::Field, S::Humanoid, "MEDRA", "メドラ", 0x506090, 0xF0F0F0, 1, 0, {}, {}},
    {c::HELVE, R::Field, S::Humanoid, "HELVE", "ヘルヴェ", 0x908070, 0x303030, 1, 0, {}, {}},
};

}  // namespace

const std::vector<CharaPlan>& CharaPlans() { return kPlans; }

const CharaPlan& GetCharaPlan(palvo::CHARA_ID id) { return kPlans.at(static_cast<size_t>(id)); }

bool FightsInBattle(const CharaPlan& plan) {
    return plan.role == CharaRole::Party || plan.role == CharaRole::Enemy || plan.role == CharaRole::Boss;
}

bool ShownInField(const CharaPlan& plan) { return FightsInBattle(plan) || plan.role == CharaRole::Field; }

bool HasPortraits(const CharaPlan& plan) {
    return plan.role == CharaRole::Party || plan.role == CharaRole::Boss || plan.role == CharaRole::Field;
}

// Nivva has only a Shooter's steps, so she shoots whatever her id's parity says; Mirel fights only through her
// dolls, which her shot steps throw.
bool IsShooter(palvo::CHARA_ID id) {
    return palvo::IsPartyId(id) && (id % 2 == 0 || id == palvo::chara::NIVVA || id == palvo::chara::MIREL);
}

std::string CharaFolder(palvo::CHARA_ID id) {
    const std::string cfg = palvo::GetCharaCfgPath(id);
    return cfg.substr(0, cfg.rfind('/') + 1);
}

std::string CharaBase(palvo::CHARA_ID id) {
    const std::string cfg = palvo::GetCharaCfgPath(id);
    const size_t slash = cfg.rfind('/') + 1;
    return cfg.substr(slash, cfg.rfind('.') - slash);
}

std::string CharaFile(palvo::CHARA_ID id, const std::string& suffix) { return CharaFolder(id) + CharaBase(id) + suffix; }

std::string StatFilePath(const CharaPlan& plan) {
    switch (plan.role) {
    case CharaRole::PartyDummy:
    case CharaRole::Party: return CharaFile(plan.id, ".pst");
    case CharaRole::EnemyDummy:
    case CharaRole::Enemy:
    case CharaRole::Boss: return CharaFile(plan.id, ".est");
    default: return CharaFile(plan.id, ".nst");
    }
}

std::string FieldMotionPath(const CharaPlan& plan) {
    if (!ShownInField(plan)) return "";
    return CharaFile(plan.id, plan.id == palvo::chara::ORLEN ? ".pdat" : ".edat");
}

std::string BattleMotionPath(const CharaPlan& plan) { return FightsInBattle(plan) ? CharaFile(plan.id, ".bdat") : ""; }

std::string NamePlatePath(const CharaPlan& plan) {
    return plan.role == CharaRole::Party ? CharaFile(plan.id, "_name.bmp") : "";
}

std::string PalettePath(const CharaPlan& plan) { return ShownInField(plan) ? CharaFile(plan.id, "_pal.bmp") : ""; }

void AddDataFile(DataTree& tree, const std::string& path, std::vector<uint8_t> bytes) {
    // "data/character/orlen/orlen.cfg": archive "data/character.dat", entry "character/orlen/orlen.cfg".
    const size_t archiveEnd = path.find('/', 5);
    tree.Archive(path.substr(0, archiveEnd) + ".dat").Add(path.substr(5), std::move(bytes));
}

void AddDataFile(DataTree& tree, const std::string& path, const std::string& text) {
    AddDataFile(tree, path, std::vector<uint8_t>(text.begin(), text.end()));
}

int32_t PartyWeaponId(palvo::CHARA_ID id, int32_t grade) { return 1000000 + id * 100 + grade; }

}  // namespace datatool
