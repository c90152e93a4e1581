// Where the battle's interface pictures put their words, and the rectangles their meshes span: the pictures are
// drawn from these tables, and the layout tests set the words' boxes against the numbers and texts the game
// draws over the pictures, so that nothing a player must read is covered.
#pragma once
#include <string>
#include <vector>

#include "tools/DrawKit.h"

namespace datatool {

// A word on a picture: its text in the 5 x 7 font at (x, y) and scale, with a rim one scale wide all round
// when outlined.
struct PictureWord {
    const char* picture;  // the file name under "data/game/"
    const char* text;
    int x, y, scale;
    bool outlined;
    InkBox Box() const;  // the pixels it inks, rim included
};
const std::vector<PictureWord>& BattleHudWords();
// The word of a picture; throws std::out_of_range when the table has none.
const PictureWord& FindHudWord(const std::string& picture, const std::string& text);

// A rectangle of the 2D interface space (origin at the screen's centre, y up) relative to the point a mesh is
// drawn at.
struct HudRect {
    float left, bottom, right, top;
};
constexpr HudRect kUnderlayRect{-100, -70, 100, 45};  // the status panel's underlay
constexpr HudRect kNamePlateRect{-56, -14, 56, 14};   // the member's name plate
// The result dialog: left of and above the party's level-up pictures. The nearest member (slot 0) stands at
// screen x 512; its picture (128 wide) rises to about screen row 290 (interface y 10), below the dialog; the
// other members stand right of x 580, clear of it.
constexpr HudRect kResultDialogRect{-205, 22, 92, 250};

// The item list's panel picture (1024 x 512, its upper half shown twice as tall): the panel's body and the
// inset the item's description lines stand in, in picture pixels.
constexpr InkBox kItemPanelBody{150, 2, 512, 226};
constexpr InkBox kItemDescriptionInset{158, 172, 496, 50};

// The item list's panel, 1024 x 512 with the panel in its upper 256 rows at the boxes above. It goes into the
// upper half of the interface sheet menu_item_seve.bmp (the save list's frame takes the lower half).
Canvas ItemPanel();

}  // namespace datatool
