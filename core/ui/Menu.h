#pragma once
// The component on a menu's panel: while the panel is shown it lays a dark full-screen
// background (a copy of DarkBG) directly behind it, plays the open animation, and closes
// the panel when the background is clicked. Hiding the panel, in any way, removes the
// background and raises OnClosed once.
#include <functional>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/Transform.h"
#include "engine/content/Prefab.h"
#include "engine/base/PerRun.h"

namespace Solvane::UI {

class MenuController;

class Menu : public engine::Behaviour {
public:
    engine::content::Prefab DarkBG;
    bool DarkBackground = true;
    bool Animation = true;
    bool ClickBGToClose = true;
    // The menu this panel belongs to (none: the nearest MenuController above the panel).
    engine::Ref<MenuController> Controller;
    engine::Event<> OnClosed;

    // Restarts the authored open animations under a panel; start-up sets it.
    static inline engine::PerRunHook<void(engine::Transform&)> PlayAnimationAction;

    template <class V>
    void Visit(V& v) {
        v("DarkBG", DarkBG);
        v("DarkBackground", DarkBackground);
        v("Animation", Animation);
        v("ClickBGToClose", ClickBGToClose);
        v("Controller", Controller);
    }

    // The background made for the current showing, or null.
    engine::GameObject* Background() const { return background_.get(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void RemoveBackground();
    void BackgroundClicked();
    engine::Ref<engine::GameObject> background_;
};

}  // namespace Solvane::UI
