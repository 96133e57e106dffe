#pragma once
// The beta-tester tool: a root and a menu object shown only while OtherData.IsBetaTester is
// set. It follows the flag when made; the DeveloperMode gift code shows it through Main, and
// its own button leaves beta-tester mode. Its menu writes the player's mission state to the
// developer log and opens the in-game log viewer on it.
#include "engine/base/Component.h"
#include "engine/base/GameObject.h"
#include "engine/base/PerRun.h"
#include "engine/ui/Button.h"

class TestTool : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Root;
    engine::Ref<engine::GameObject> MenuRoot;
    engine::Ref<engine::ui::Button> ShowMenuButton;
    engine::Ref<engine::ui::Button> RemoveModeButton;

    template <class V>
    void Visit(V& v) {
        v("Root", Root);
        v("MenuRoot", MenuRoot);
        v("ShowMenuButton", ShowMenuButton);
        v("RemoveModeButton", RemoveModeButton);
    }

    // The tool made last, or null.
    static inline engine::PerRun<TestTool*> Main;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Toggle(bool isOn);
    void ShowMenu();
    void RemoveMode();
};
