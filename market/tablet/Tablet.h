#pragma once
// The in-game tablet: a full-screen menu with a home screen of app shortcuts and one screen
// per app. Opening always lands on the home screen; closing closes the current app, so every
// app sees one OnAppClose per OnAppOpen. While the current app is locked the tablet refuses
// to close. Filed in Instance. Under the development run the P key opens it.
#include <vector>

#include "core/ui/MenuController.h"
#include "engine/base/GameObject.h"
#include "engine/content/Prefab.h"
#include "market/tablet/TabletApp.h"

class Tablet : public Solvane::UI::MenuController {
public:
    engine::Ref<engine::GameObject> RootMenu;
    engine::Ref<engine::GameObject> HomeMenu;
    // A shortcut: a button on its root, child 0 an image (icon), child 1 a text (name).
    engine::content::Prefab AppShortcutTemplate;
    engine::Ref<engine::Transform> HomeLayout;
    std::vector<engine::Ref<TabletApp>> Apps;

    template <class V>
    void Visit(V& v) {
        MenuController::Visit(v);
        v("RootMenu", RootMenu);
        v("HomeMenu", HomeMenu);
        v("AppShortcutTemplate", AppShortcutTemplate);
        v("HomeLayout", HomeLayout);
        v("Apps", Apps);
    }

    engine::Ref<TabletApp> CurrentApp;

    void Awake() override;
    void Update() override;

    void Open();
    void Close();
    void OpenHome();
    void CloseHome();
    void OpenApp(TabletApp* app);
    void CloseApp(TabletApp* app);
    void OnBackgroundClosed(Solvane::UI::Menu& panel) override;

    static constexpr const char* kLockedLine =
        "Cant close the tablet, the current opened app is locked. finish the task first before closing the tablet";
};
