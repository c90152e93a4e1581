#pragma once
// A battle (scene 5): its start fills the battle class table and creates the battle controller as its root,
// with the scene's fade; its end releases the scene and forgets the battle's objects.
#include "engine/scene/Scene.h"

namespace palvo::battle {

class Battle final : public kovolib::Scene {
public:
    // What fills the class table at the start: RegisterBattleClasses unless a test has put its own (null puts
    // RegisterBattleClasses back). Test seam: the scene's own tests fight with units of their own.
    using ClassRegistration = void (*)();
    static void setClassRegistrationForTest(ClassRegistration fill);

    bool Start() override;
    bool Update() override;
    bool Draw() override;
    void End() override;
};

}  // namespace palvo::battle
