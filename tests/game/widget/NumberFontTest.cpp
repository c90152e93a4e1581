// The digits a number shows: leading zeros, overflow to nines, nothing for negative values, the 16-digit limit.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/ObjectManager.h"
#include "engine/base/ReportError.h"
#include "game/widget/NumberFont.h"

using palvo::NumberFontParts;

namespace {

// A positive minDigits is both padding and limit: 5 in 3 gives 005, while 12345 in 3 cannot fit
// and gives 999. Zero or below, as with 7 in -2, leaves the width to the value.
TEST(NumberFontParts, SetNumberKeepsTheDigitsTheWidthAllows) {
    struct Case {
        int value, minDigits;
        std::string shown;
    } cases[] = {
        {5, 3, "005"},      {12345, 3, "999"},  // too long for its width: all nines
        {-1, 0, ""},        {-1, 3, ""},        // negative: nothing
        {0, 0, "0"},        {123, 0, "123"},   {2147483647, 0, "2147483647"},
        {7, 40, "0000000000000007"},           // at most 16 digits
        {7, -2, "7"},
    };
    for (const Case& c : cases) {
        // A new object for each row, so that digits left by an earlier row cannot make a later one
        // pass.
        NumberFontParts parts;
        parts.SetNumber(c.value, 20.0f, c.minDigits, 2);
        EXPECT_EQ(parts.Shown(), c.shown) << c.value << " in " << c.minDigits;
        EXPECT_EQ(parts.GetCount(), static_cast<int>(c.shown.size())) << c.value << " in " << c.minDigits;
        EXPECT_EQ(parts.GetScale(), 20.0f);
        EXPECT_EQ(parts.GetAlignment(), 2);
    }
    NumberFontParts parts;
    // Three digits, then one, on the same object: digit 1 would still hold 9 if SetNumber wrote
    // only the digits it needs.
    parts.SetNumber(999, 20.0f, 0, 0);
    parts.SetNumber(4, 10.0f, 0, 0);
    EXPECT_EQ(parts.GetDigit(1), -1) << "every digit is cleared first";
    EXPECT_EQ(parts.GetDigit(16), -1);
}

TEST(NumberFont, OwnsItsPartsForOneLifeAndDrawsInThePostPass) {
    kovolib::ErrorCapture errors;  // no pictures without a device
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.Reset();
    objects.Reserve<palvo::NumberFont>(1);
    palvo::NumberFont* number = objects.Create<palvo::NumberFont>();
    ASSERT_NE(number, nullptr);
    ASSERT_NE(number->Parts(), nullptr);
    EXPECT_NE(number->GetFlags() & kovolib::kFlagPostPass, 0u);
    EXPECT_EQ(number->Parts()->GetPlacement(), NumberFontParts::kPlacement2D);
    number->SetScreenPlacement();
    EXPECT_EQ(number->Parts()->GetPlacement(), NumberFontParts::kPlacementScreen);
    // ResetAnchor undoes SetScreenPlacement: the parts go back to the 2D placement they had after
    // creation.
    number->Parts()->ResetAnchor();
    EXPECT_EQ(number->Parts()->GetPlacement(), NumberFontParts::kPlacement2D);
    number->SetPosition(kovolib::Vec3(10.0f, 20.0f, 0.0f));
    number->Draw();
    // The position was set on the widget, not on its parts, so by the end of Draw it must have
    // been handed on.
    EXPECT_EQ(number->Parts()->GetPosition(), kovolib::Vec3(10.0f, 20.0f, 0.0f));
    objects.ClearScene();
    objects.Reset();
}

}  // namespace
