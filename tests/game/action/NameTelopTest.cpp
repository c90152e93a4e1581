// The telop picture fades in over 120 frames, stays, fades out by 300 and is gone on the 301st update.
#include <gtest/gtest.h>

#include "engine/scene/ObjectConstants.h"
#include "game/action/NameTelop.h"
#include "tests/game/action/FieldLogicSupport.h"

using palvo::action::NameTelop;

namespace {

class Telop : public fieldtest::FieldLogic {};

TEST_F(Telop, FadesInStaysAndFadesOut) {
    struct Case {
        int32_t frame;
        float alpha;
    } cases[] = {{1, 1.0f / 120.0f}, {60, 0.5f}, {120, 1.0f}, {180, 1.0f}, {240, 1.0f}, {270, 0.5f}, {300, 0.0f}};
    for (const Case& c : cases) EXPECT_NEAR(NameTelop::AlphaAt(c.frame), c.alpha, 1e-6) << c.frame;
}

TEST_F(Telop, RemovesItselfOnTheUpdateThatCountsThreeHundredAndOne) {
    NameTelop* telop = Make<NameTelop>();
    for (int i = 0; i < 300; ++i) telop->Update();
    EXPECT_EQ(telop->GetFlags() & kovolib::kFlagDead, 0u);
    telop->Update();
    EXPECT_EQ(telop->frame(), 301);
    EXPECT_NE(telop->GetFlags() & kovolib::kFlagDead, 0u);
}

}  // namespace
