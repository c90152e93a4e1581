#pragma once
// The single aimed shot of Pimba's, Nivva's and Ossia's familiars: a shot of the given class owned by the
// familiar, at its position, three-quarter size, flying at `speed` toward the target's centre raised by
// base + (C-library random number modulo range). No shot (and no draw of the generator) without a target or when
// the class's pool is full. Main thread only.
#include <cstdint>

#include "engine/base/Random.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/party/OptionUnitBase.h"

namespace palvo::battle {

template <class Shot>
Shot* FireFamiliarShot(OptionUnitBase& familiar, int32_t base, int32_t range, float speed) {
    const BattleUnit* target = familiar.GetTarget();
    if (!target) return nullptr;
    Shot* shot = kovolib::ObjectManager::Instance().Create<Shot>(&familiar);
    if (!shot) return nullptr;
    kovolib::Vec3 d;
    target->GetCenter(d);
    d -= familiar.GetPosition();
    d.y += static_cast<float>(base + kovolib::CRand() % range);
    shot->SetVelocity(d.Normalized() * speed);
    shot->SetPosition(familiar.GetPosition());
    shot->SetScale({0.75f, 0.75f, 0.75f});
    return shot;
}

}  // namespace palvo::battle
