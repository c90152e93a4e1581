#pragma once
// The nine places of the field and their foreground layers, each a class of its own (a pool of one each), all
// loading from their row of the place table (PlaceTable.h):
//   0 OstwenField   1 VillageField   2 TesmarField   3 ForestField   4 MistlakeField
//   5 BambooField   6 DravelField    7 SunfarmField  8 QuendalField    (fronts: <name>FieldFront)
// A place's load hook loads the shared field pieces, its meshes as models, its particle effects, reserves its
// front's pool and starts its music; its release hook deletes the meshes. StartPlace fills the field's lists,
// creates the front and applies the place's shadow settings, background scale and running effect.
#include <cstdint>
#include <memory>
#include <vector>

#include "effects/BMEffect.h"
#include "engine/scene/ObjectManager.h"
#include "game/action/FieldBase.h"
#include "game/action/FieldFrontBase.h"

namespace palvo::action {

class PlaceField : public FieldBase {
public:
    int32_t GetPlace() const { return place_; }
    void StartPlace() override;

protected:
    explicit PlaceField(int32_t place) : place_(place) {}
    static void LoadPlace(int32_t place);
    static void ReleasePlace(int32_t place);
    virtual FieldFrontBase* CreateFront() = 0;

private:
    int32_t place_;
};

class PlaceFront : public FieldFrontBase {
public:
    void StartFront() override;

protected:
    explicit PlaceFront(int32_t place) : place_(place) {}
    static void LoadFront(int32_t place);
    static void ReleaseFront(int32_t place);

private:
    int32_t place_;
};

template <int32_t P>
class PlaceFrontOf : public PlaceFront {
public:
    PlaceFrontOf() : PlaceFront(P) {}
    static void LoadResources() { LoadFront(P); }
    static void ReleaseResources() { ReleaseFront(P); }
};

template <int32_t P, class Front>
class PlaceFieldOf : public PlaceField {
public:
    PlaceFieldOf() : PlaceField(P) {}
    static void LoadResources() {
        LoadPlace(P);
        kovolib::ObjectManager::Instance().Reserve<Front>(1);
    }
    static void ReleaseResources() { ReleasePlace(P); }

protected:
    FieldFrontBase* CreateFront() override { return kovolib::ObjectManager::Instance().Create<Front>(this); }
};

class OstwenFieldFront final : public PlaceFrontOf<0> {};
class VillageFieldFront final : public PlaceFrontOf<1> {};
class TesmarFieldFront final : public PlaceFrontOf<2> {};
class ForestFieldFront final : public PlaceFrontOf<3> {};
class MistlakeFieldFront final : public PlaceFrontOf<4> {};
class BambooFieldFront final : public PlaceFrontOf<5> {};
class DravelFieldFront final : public PlaceFrontOf<6> {};
class SunfarmFieldFront final : public PlaceFrontOf<7> {};
class QuendalFieldFront final : public PlaceFrontOf<8> {};

class OstwenField final : public PlaceFieldOf<0, OstwenFieldFront> {};
class VillageField final : public PlaceFieldOf<1, VillageFieldFront> {};
class TesmarField final : public PlaceFieldOf<2, TesmarFieldFront> {};
class ForestField final : public PlaceFieldOf<3, ForestFieldFront> {};
class SunfarmField final : public PlaceFieldOf<7, SunfarmFieldFront> {};
class QuendalField final : public PlaceFieldOf<8, QuendalFieldFront> {};

// The mist and the lake change to their second look the first time an area of background type 1 shows, and
// keep it for the rest of the field scene.
class MistlakeField final : public PlaceFieldOf<4, MistlakeFieldFront> {
public:
    void StartPlace() override;
    void UpdatePlace() override;
    bool switched() const { return switched_; }

private:
    kovolib::BMEffectHandle mist_;
    kovolib::BMEffectHandle lake_;
    bool switched_ = false;
};

// Talisman markers left in the grove or the ruins vanish on every area entry.
class BambooField final : public PlaceFieldOf<5, BambooFieldFront> {
public:
    void EnterPlaceArea(bool fresh) override;
};

class DravelField final : public PlaceFieldOf<6, DravelFieldFront> {
public:
    void EnterPlaceArea(bool fresh) override;
};

// The field of a place 0..8, its pool of one reserved just before; null for any other number or when the pool
// refuses.
FieldBase* CreatePlaceField(int32_t place);

}  // namespace palvo::action
