#pragma once
// The field scene's controller (the root of scene 4). It builds the scene for the current place (the place's
// archive in slot 10, the player, the camera, the place's field, the message window), places the player on
// every area entry, steps the event interpreter, and turns the requests the field leaves in the PlayerState
// into transitions after a fade-out: a battle (scene 5), a change of place (scene 4 again, after the new map
// script ran), the camp menu, the world map (scene 3) or a switch to another area. It also opens the shop for
// an event. It draws nothing.
//
// It is the EventField of the event interpreter while the scene runs: registered when it is built, forgotten
// when it is removed. The event commands reach the characters through the NpcList, the heroine, the camera,
// the telop and the shop through it.
//
// Phases: FadeIn -> Explore -> Dispatch -> (scene change | Menu | FadeIn); Explore -> Shop -> Explore. While
// exploring the requests are taken in the order battle, area request, menu button, escape button; when
// dispatching in the order battle, place change, camp menu (area request 0), world map (-1), area switch.
#include <cstdint>

#include "engine/scene/Object.h"
#include "game/action/FieldPlayerLink.h"
#include "game/event/EventField.h"
#include "game/object/PhaseObjectBase.h"

namespace palvo {
class ExitMenuObject;
}
namespace palvo::menu {
class MenuObject;
}
namespace palvo::shop {
class ShopObject;
}

namespace palvo::action {

class ActionCamera;
class FieldBase;

// The place's archive and map script ("data/field/ostwen.dat", "data/event/event_ostwen.luab" for place 0);
// null outside 0..8.
const char* GetFieldArchivePath(int32_t place);

constexpr int32_t kFieldArchiveSlot = 10;
constexpr int32_t kProtectionAfterBattle = 120;

class ActionObject final : public PhaseObjectBase, public EventField {
public:
    // The live controller, or null.
    static ActionObject* Current();

    // Reserves the pools of everything the field scene creates.
    static void LoadResources();
    // Lets the effect launcher's heal and attack meshes go.
    static void ReleaseResources();

    // Builds the scene, then Enter. A place outside 0..8 builds nothing and asks for the world map.
    void Init() override;
    // The party's field graphics let go, the event interpreter idle and without a field, the NPC list without
    // its units, the shadow and bloom passes off.
    void OnRemove() override;
    void Update() override;

    // Places the player and starts the area (the first entry, every area switch, the return from a battle).
    void Enter();
    // Freezes the field and opens the shop with the goods of shopId (the event command SHOP, while exploring).
    void OpenShop(int32_t keeperId, int32_t shopId);

    bool IsExploring() const { return phase_.Is(&ActionObject::PhaseExplore); }
    bool IsFadingIn() const { return phase_.Is(&ActionObject::PhaseFadeIn); }
    bool IsDispatching() const { return phase_.Is(&ActionObject::PhaseDispatch); }
    bool IsInMenu() const { return phase_.Is(&ActionObject::PhaseMenu); }
    bool IsInShop() const { return phase_.Is(&ActionObject::PhaseShop); }

    FieldPlayerLink* GetPlayer() const;
    ActionCamera* GetCamera() const;
    FieldBase* GetField() const;
    // The screens open over the field; null when none is.
    menu::MenuObject* GetCampMenu() const { return campMenu_.Get(); }
    ExitMenuObject* GetExitMenu() const { return exitMenu_.Get(); }
    shop::ShopObject* GetShop() const { return shop_.Get(); }

    // ---- EventField ----
    void ShowNpc(int32_t id, int32_t area) override;
    void HideNpc(int32_t id, int32_t area) override;
    void TurnNpc(int32_t id, int32_t area, bool left) override;
    void SetNpcMotion(int32_t id, int32_t area, int32_t motion) override;
    bool GetNpcPosition(int32_t id, int32_t area, kovolib::Vec3* position) const override;
    void TurnPlayer(bool left) override;
    void SetPlayerMotion(int32_t motion) override;
    kovolib::Vec3 GetPlayerPosition() const override;
    kovolib::Vec3 GetCameraEye() const override;
    void MoveCamera(const kovolib::Vec3& target, int32_t frames, bool resumeFollow) override;
    void ShakeCamera(int32_t frames) override;
    bool ShowTelop(const std::string& picture) override;
    void OpenShop(int32_t list) override { OpenShop(0, list); }

private:
    void PhaseFadeIn();
    void PhaseExplore();
    void PhaseDispatch();
    void PhaseMenu();
    void PhaseShop();

    void Build();
    void StartFade(int32_t mode, int32_t frames);
    bool IsFadeDone() const;
    // Group bits on update keys 50..2000 (and the collision state when asked) and on effect groups 200..500000;
    // the effect objects (kind 4096) left running when asked.
    static void Freeze(uint32_t bits, bool collision, bool spareEffectObjects);
    // Bits 4 and 8 off the field, bit 4 off the camera: the camp menu or the shop has closed.
    static void ReleaseMenuFreeze();
    void DispatchPlaceChange(int32_t place, int32_t area);
    void DispatchCampMenu();
    void DispatchAreaSwitch(int32_t area);
    // The player's velocity and facing kept for the next entry.
    void KeepPlayerMotion();

    kovolib::ObjectHandle<kovolib::Object> camera_;
    kovolib::ObjectHandle<kovolib::Object> field_;
    kovolib::ObjectHandle<menu::MenuObject> campMenu_;
    kovolib::ObjectHandle<ExitMenuObject> exitMenu_;
    kovolib::ObjectHandle<shop::ShopObject> shop_;
    bool built_ = false;
};

}  // namespace palvo::action
