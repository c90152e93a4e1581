#pragma once
// The floating label over a unit (its owner) given a status: the bad-status picture, or the good-status one when
// SetGoodStatus is called right after Create. Lives 120 updates; drawn in the depth-sorted band, not in the
// post pass.
#include <cstdint>

#include "game/battle/interface/RisingPicture.h"

namespace palvo::battle {

class AbnormalStatusMassage final : public RisingPicture {
public:
    enum Picture : int32_t { kBadStatus = 0, kGoodStatus = 1 };

    // The two pictures and the rectangle.
    static void LoadResources();
    static void ReleaseResources();

    // At the owner, depth 0, the bad-status picture.
    void Init() override;
    void Draw() override;
    void SetGoodStatus() { picture_ = kGoodStatus; }
    int32_t GetPicture() const { return picture_; }

private:
    int32_t picture_ = kBadStatus;
};

}  // namespace palvo::battle
