/*
 * Moves the tablet between hidden, home screen and one open app. Open and Close change Active,
 * RootMenu and the MenuManager together, while OpenApp and CloseApp go between the home screen and
 * an app. An app's IsOpened flag guards both of these, which keeps its two notifications paired.
 * CloseApp brings the home screen back only while Active is set, so the point at which a caller
 * changes Active matters.
 */
#include "market/tablet/Tablet.h"

#include "core/core/Instance.h"
#include "core/core/SolvaneTransformExtension.h"
#include "core/ui/MenuManager.h"
#include "engine/base/Log.h"
#include "engine/base/Tween.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "state/startup/RunMode.h"

GRIYA_COMPONENT(Tablet);

void TabletApp::Close() {
    if (Locked || !TabletHost) return;
    TabletHost->CloseApp(this);
}

void Tablet::Awake() {
    Instance::Set(this);
    // TabletApp::Close does nothing without a TabletHost, so an app left out of Apps gets no
    // working Close from here.
    for (auto& a : Apps)
        if (auto* app = a.get()) app->TabletHost = this;
}

void Tablet::Update() {
    if (griya::state::GameRun::mode == griya::state::RunMode::Development && engine::Input::GetKeyDown(engine::Key::P))
        Open();
}

void Tablet::Open() {
    Active = true;
    if (auto* root = RootMenu.get()) root->SetActive(true);
    if (auto* mm = Solvane::UI::MenuManager::Main()) mm->OnMenuShowed(this);
    if (auto* current = CurrentApp.get()) CloseApp(current);
    for (auto& a : Apps)
        if (auto* app = a.get())
            if (auto* screen = app->AppScreen.get()) screen->SetActive(false);
    OpenHome();
}

void Tablet::Close() {
    if (CurrentApp.get() && CurrentApp->Locked) {
        engine::Log::Error(kLockedLine);
        return;
    }
    // Cleared before CloseApp below, which would otherwise rebuild the home screen of a tablet
    // that is closing.
    Active = false;
    if (auto* root = RootMenu.get()) root->SetActive(false);
    if (auto* mm = Solvane::UI::MenuManager::Main()) mm->OnMenuClosed(this);
    if (auto* current = CurrentApp.get()) CloseApp(current);
}

void Tablet::OnBackgroundClosed(Solvane::UI::Menu&) {
    // The background hid the panel; the tablet follows unless an app holds it open.
    if (CurrentApp.get() && CurrentApp->Locked) {
        if (auto* root = RootMenu.get()) root->SetActive(true);
        engine::Log::Error(kLockedLine);
        return;
    }
    Close();
}

void Tablet::OpenHome() {
    if (auto* home = HomeMenu.get()) home->SetActive(true);
    auto* layout = HomeLayout.get();
    if (!layout) return;
    // Each call adds one shortcut per app, so the earlier ones go first or they would pile up with
    // every return to the home screen.
    SolvaneTransformExtension::ClearChild(*layout);
    for (auto& a : Apps) {
        TabletApp* app = a.get();
        if (!app || !AppShortcutTemplate.valid()) continue;
        auto* shortcut = engine::content::Instantiate(AppShortcutTemplate, layout);
        if (!shortcut) continue;
        auto& t = shortcut->transform();
        // The child counts are checked so that a template with fewer children still gives a
        // working button, just without the icon or the name.
        if (t.childCount() > 0)
            if (auto* img = t.GetChild(0)->gameObject().GetComponent<engine::ui::Image>()) img->sprite = app->AppIcon;
        if (t.childCount() > 1)
            if (auto* txt = t.GetChild(1)->gameObject().GetComponent<engine::ui::Text>()) txt->SetText(app->AppName);
        // The listener keeps a Ref instead of the raw pointer; OpenApp turns away the null it
        // gives if the app is gone by then.
        if (auto* button = shortcut->GetComponent<engine::ui::Button>())
            button->onClick.AddListener(this, [this, ref = engine::Ref<TabletApp>(app)] { OpenApp(ref.get()); });
    }
}

void Tablet::CloseHome() {
    if (auto* home = HomeMenu.get()) home->SetActive(false);
}

void Tablet::OpenApp(TabletApp* app) {
    if (!app || !Active || app->IsOpened) return;
    app->IsOpened = true;
    // With the tablet active this also calls OpenHome, so CloseHome has to come last or the
    // shortcuts would stay up beside the new app.
    if (auto* current = CurrentApp.get()) CloseApp(current);
    if (auto* screen = app->AppScreen.get()) screen->SetActive(true);
    app->OnAppOpen();
    CurrentApp = engine::Ref<TabletApp>(app);
    CloseHome();
}

void Tablet::CloseApp(TabletApp* app) {
    if (!app || !app->IsOpened) return;
    // Cleared before OnAppClose, so an app that calls Close from its own notification returns at
    // the guard above.
    app->IsOpened = false;
    if (auto* screen = app->AppScreen.get()) screen->SetActive(false);
    app->OnAppClose();
    if (app == CurrentApp.get()) CurrentApp = nullptr;
    if (Active) OpenHome();
}
