/*
 * Pins the screen constants, window names and pixel mapping to literal values.
 */
#include <gtest/gtest.h>

#include "game/Screen.h"
#include "platform/Cp932.h"

using namespace palvo;

TEST(Screen, ConstantsAgreeWithTheResolutionTable) {
    EXPECT_EQ(SCREEN_WIDTH, 800);
    EXPECT_EQ(SCREEN_HEIGHT, 600);
    EXPECT_EQ(SCREEN_HALF_WIDTH, 400);
    EXPECT_EQ(SCREEN_HALF_HEIGHT, 300);
    EXPECT_EQ(kScreenAspect, 1.3333334f);
    // The origin is the screen centre with y upward, so pixel (0, 0) gives (-400, 300).
    EXPECT_EQ(PixelToScreenX(0), -400.0f);
    EXPECT_EQ(PixelToScreenY(0), 300.0f);
    EXPECT_EQ(PixelToScreenX(400), 0.0f);
    EXPECT_EQ(PixelToScreenY(300), 0.0f);
    EXPECT_STREQ(WINDOW_TITLE, "Orvane\x81\x40\x81\x60 Quellmire");
    EXPECT_STREQ(WINDOW_CLASS_NAME, "lumivane");
}
