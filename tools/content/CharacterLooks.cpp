/*
 * Spreads a hand-written list of characters over an array indexed by character id, so that a look
 * is found by one array read instead of a search. The list may be sparse and in any order;
 * BuildTable places its rows on the first call of GetCharaLook, and ids without a row keep the
 * default look. Callers get a reference to shared constant data, from which the sprite code takes
 * the shapes, proportions and colours it draws.
 */
#include "tools/content/CharacterLooks.h"

#include <array>
#include <cstddef>

namespace datatool {
namespace {

using H = Hair;
using O = Outfit;
using W = Headwear;
using B = BackPiece;
using K = Held;
namespace c = palvo::chara;

// One row of kLooks. The id travels with the look because the rows are grouped for reading and not
// sorted by id, so a row can be moved or inserted without shifting another character's look.
struct Entry {
    palvo::CHARA_ID id;
    // Filled by position, in the order CharaLook declares its fields: five enums, then hair, skin,
    // cloth, cloth2, accent and eyes, then height, build and the optional shade. The enum classes
    // catch swapped shapes at compile time, but two swapped colours, or height swapped with build,
    // compile quietly and draw a different figure. Rows that leave out shade get false.
    CharaLook look;
};

// clang-format off
const Entry kLooks[] = {
    // The party.
    {c::ORLEN,  {H::Pony,  O::Dress,  W::Ribbon,   B::None,         K::Sword,   0xF0D060, 0xF8D8B8, 0xC83838, 0xF4F0E8, 0xF0F0F0, 0xC04020, 0.96f, 1.0f}},
    {c::VESSA,  {H::Long,  O::Robe,   W::Crown,    B::None,         K::Staff,   0xD8E4F4, 0xF4DCD0, 0x3858C8, 0xE8F0FF, 0x80E0FF, 0x4080E0, 1.0f, 0.95f}},
    {c::NIVVA,  {H::Twin,  O::Tunic,  W::Flower,   B::None,         K::Bow,     0x7A4A20, 0xF0CCA8, 0x3C9848, 0x6A4420, 0xE86080, 0x306020, 0.9f, 1.0f}},
    {c::QUILLA, {H::Bob,   O::Dress,  W::None,     B::FeatherWings, K::Fan,     0xF0A8D8, 0xF8E0D0, 0x9848B8, 0xF8E8F8, 0xFFFFFF, 0x802080, 0.94f, 0.95f}},
    {c::MIREL,  {H::Short, O::Dress,  W::Ribbon,   B::None,         K::Doll,    0xF0E070, 0xF8E0D0, 0x2C8898, 0xFFFFFF, 0xD03040, 0x2060A0, 0.92f, 0.95f}},
    {c::PIMBA,  {H::Spiky, O::Tunic,  W::None,     B::None,         K::Orb,     0xE05018, 0xE8C098, 0xE08020, 0x6A3818, 0xFFB030, 0xA02000, 0.84f, 1.15f}},
    {c::FENNA,  {H::Pony,  O::Armour, W::None,     B::Cape,         K::Sword,   0x40B8E8, 0xF0D4B8, 0x707880, 0x284878, 0xC8D8E8, 0x2070C0, 1.0f, 1.0f}},
    {c::OSSIA,  {H::Long,  O::Robe,   W::WitchHat, B::None,         K::Wand,    0xE8C050, 0xF8DCC8, 0x5838A0, 0xF0E8C0, 0x402070, 0xC09020, 0.92f, 1.0f}},
    // The named enemies.
    {c::SKARVEL,{H::Long,  O::Dress,  W::None,     B::BatWings,     K::Spear,   0x282030, 0xF8E8E8, 0x8C2028, 0x201820, 0xD02030, 0xE02020, 1.04f, 1.0f}},
    {c::DRUSA,  {H::Long,  O::Robe,   W::Horns,    B::None,         K::Staff,   0xB8C040, 0xD8D0B0, 0x4C7C2C, 0x30402C, 0xA050C0, 0xA0E040, 1.0f, 1.05f}},
    {c::KALDA,  {H::Long,  O::Kimono, W::None,     B::None,         K::Spear,   0x98D0F0, 0xF4E0D8, 0x2C4C88, 0xE0F0FF, 0x40C0E0, 0x2040A0, 1.02f, 1.0f}},
    {c::BROLLA, {H::Spiky, O::Armour, W::Cap,      B::None,         K::Hammer,  0xF0D090, 0xD8A878, 0xA86828, 0x6A4A30, 0x8A8070, 0x804000, 1.0f, 1.25f}},
    {c::LAPPI,  {H::Bob,   O::Dress,  W::RabbitEars,B::None,        K::None,    0x7A4828, 0xF8E0D0, 0xF0A0B8, 0xFFFFFF, 0xFFFFFF, 0xE02040, 0.86f, 0.95f}},
    {c::ONDRA,  {H::Twin,  O::Tunic,  W::Cap,      B::None,         K::Lute,    0xE8B050, 0xF0D0B0, 0x706050, 0xE0D8C8, 0x8C3020, 0x406040, 0.94f, 1.0f}},
    {c::HARRA,  {H::Long,  O::Dress,  W::Flower,   B::None,         K::Parasol, 0x283058, 0xF8E4DC, 0xC03C80, 0xF8D0E0, 0xF06090, 0xC02040, 1.04f, 0.95f}},
    {c::KELVA,  {H::Spiky, O::Robe,   W::Crown,    B::Cape,         K::Staff,   0xF0F0F8, 0xF0D8C8, 0x2070B0, 0xF0E060, 0xF0E060, 0x40A0F0, 1.04f, 1.05f}},
    {c::TUBBA,  {H::Bun,   O::Tunic,  W::None,     B::None,         K::Barrel,  0x40A040, 0xE8C8A0, 0x907050, 0x405030, 0xA06838, 0x204020, 0.9f, 1.25f}},
    {c::ZIRA,   {H::Pony,  O::Tunic,  W::Cap,      B::Cape,         K::Fan,     0xF0F080, 0xF4DCC4, 0x20A0A0, 0xF0F0F0, 0x20C0C0, 0x208080, 0.98f, 0.95f}},
    {c::NOCTA,  {H::Long,  O::Robe,   W::Hood,     B::None,         K::Orb,     0xC8C8F0, 0xE8E0F0, 0x302050, 0x6050A0, 0x9040E0, 0xC040F0, 1.02f, 1.0f}},
    {c::BRISS,  {H::Twin,  O::Armour, W::Halo,     B::FeatherWings, K::Wand,    0x4848C8, 0xF8E8D8, 0xD0D040, 0xF8F8F0, 0xFFF0A0, 0x4040C0, 1.0f, 1.0f}},
    // Their shadows.
    {c::ZIRA2,  {H::Pony,  O::Tunic,  W::Cap,      B::Cape,         K::Fan,     0x606030, 0x486060, 0x0C5050, 0x305050, 0x108080, 0xFFFF60, 0.98f, 0.95f, true}},
    {c::NOCTA2, {H::Long,  O::Robe,   W::Hood,     B::None,         K::Orb,     0x484870, 0x403850, 0x180C28, 0x302050, 0x6020A0, 0xFF60FF, 1.02f, 1.0f, true}},
    {c::BRISS2, {H::Twin,  O::Armour, W::Halo,     B::FeatherWings, K::Wand,    0x202060, 0x505040, 0x686818, 0x484830, 0x909050, 0xFFFF80, 1.0f, 1.0f, true}},
    // The fairies: small, with insect wings.
    {c::HIGHFAIRY, {H::Pony, O::Dress, W::Ribbon,  B::FairyWings,   K::None,    0x60C880, 0xF8E0D0, 0x48B070, 0xF8F8E0, 0xD0FFE0, 0x208040, 1.0f, 1.0f}},
    {c::FAIRY,  {H::Short, O::Dress,  W::None,     B::FairyWings,   K::None,    0xF0E090, 0xF8E0D0, 0x5898E8, 0xFFFFFF, 0xE0F4FF, 0x3060C0, 1.0f, 1.0f}},
    {c::FAIRY2, {H::Twin,  O::Dress,  W::Ribbon,   B::FairyWings,   K::None,    0x3858D0, 0xF8E0D0, 0x80A8F0, 0xFFFFFF, 0xC8E0F8, 0x2030A0, 1.0f, 1.0f}},
    {c::FAIRY3, {H::Bob,   O::Dress,  W::Flower,   B::FairyWings,   K::None,    0xD83030, 0xF8E0D0, 0xF07060, 0xFFF0E0, 0xFFD0D0, 0xA01010, 1.0f, 1.0f}},
    {c::HIGHFAIRY2, {H::Long, O::Dress, W::Crown,  B::FairyWings,   K::Wand,    0xE8E060, 0xF0E0E8, 0x3C3C90, 0xD8D0F0, 0xE0E0FF, 0x8040C0, 1.0f, 1.0f}},
    // The spirits and beasts: cloth is the body, cloth2 the belly or sash, accent the headband, feet or beak.
    {c::GHOST,  {H::Short, O::Robe,   W::None,     B::None,         K::None,    0xE8E8F8, 0xF0F0FF, 0xE4E8F8, 0xC8D0F0, 0xFFFFFF, 0x404080, 1.0f, 1.0f}},
    {c::GHOST2, {H::Long,  O::Robe,   W::None,     B::None,         K::None,    0x181828, 0xA0A8D0, 0x7880B8, 0x505890, 0x303050, 0xFF4030, 1.0f, 1.0f}},
    {c::FUZZBALL,{H::Short, O::Tunic, W::None,     B::None,         K::None,    0xE0D0B0, 0xF0E0C0, 0xE0CCA8, 0xF8F0E0, 0xA07050, 0x201810, 1.0f, 1.0f}},
    {c::CROW,   {H::Short, O::Tunic,  W::None,     B::None,         K::None,    0x282830, 0x383840, 0x343440, 0x484858, 0xF0C020, 0xF04020, 1.0f, 1.0f}},
    // The villagers.
    {c::LORME,  {H::Short, O::Tunic,  W::Cap,      B::None,         K::None,    0x909090, 0xE8C8A0, 0x806040, 0x504030, 0x6A5038, 0x403020, 1.0f, 1.15f}},
    {c::TOVIK,  {H::Spiky, O::Tunic,  W::None,     B::None,         K::None,    0x6A4020, 0xE0B890, 0x407040, 0xC0A060, 0xC0A060, 0x305020, 0.96f, 1.1f}},
    {c::RASMOL, {H::Long,  O::Robe,   W::None,     B::None,         K::Staff,   0xE8E8E8, 0xE0C0A0, 0x705030, 0xC8B090, 0x8A6A40, 0x404040, 0.94f, 1.05f}},
    {c::RAVELL, {H::Long,  O::Dress,  W::Ribbon,   B::None,         K::None,    0xF0E0B0, 0xF8E0D0, 0xA03060, 0xF8F0E8, 0xF0A0C0, 0x4070B0, 0.96f, 0.95f}},
    {c::MEDRA,  {H::Bob,   O::Dress,  W::Ribbon,   B::None,         K::None,    0x282028, 0xF8E0D0, 0x506090, 0xFFFFFF, 0xFFFFFF, 0x603030, 0.96f, 0.95f}},
    {c::HELVE,  {H::Short, O::Armour, W::Cap,      B::None,         K::Spear,   0x302820, 0xE0B890, 0x908070, 0x503830, 0xA0A0A8, 0x303030, 1.04f, 1.15f}},
};
// clang-format on

std::array<CharaLook, palvo::kCharaCount> BuildTable() {
    // The braces first fill the array with default looks: short brown hair, a grey tunic, empty
    // hands. An id with no row in kLooks therefore still yields something that can be drawn.
    std::array<CharaLook, palvo::kCharaCount> table{};
    // The index is not checked here, so an id in kLooks has to lie between 0 and kCharaCount - 1.
    // If two rows share an id, the later one replaces the earlier without a warning.
    for (const Entry& e : kLooks) table[static_cast<size_t>(e.id)] = e.look;
    return table;
}

}  // namespace

// Takes ids outside the table too, because IsCharaId is asked before the array is indexed. Both
// possible results are statics, so the reference stays valid while the program runs and a caller
// may keep it, as Figure does in the sprite code.
const CharaLook& GetCharaLook(palvo::CHARA_ID id) {
    // Built on the first call; C++ makes other threads wait until a local static is ready. After
    // that the array is just read, so it needs no lock.
    static const std::array<CharaLook, palvo::kCharaCount> table = BuildTable();
    // Holds the same default field values as the array's unfilled entries, so an id out of range
    // and an id without a row look alike.
    static const CharaLook plain;
    return palvo::IsCharaId(id) ? table[static_cast<size_t>(id)] : plain;
}

}  // namespace datatool
