/*
 * Decides once whether to show the welcome panel or the update log, then removes its own object.
 * Start registers the menu and sets the hook that the language choice calls. Show runs ShowSteps:
 * a first open shows the panel and leaves the rest to Close, while a later open goes straight to
 * the version check.
 */
#include "state/menus/WelcomeMenu.h"

#include "core/core/Instance.h"
#include "core/ui/MenuManager.h"
#include "engine/base/Frame.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/platform/Platform.h"
#include "state/data/OtherData.h"
#include "state/menus/OtherMenu.h"
#include "state/settings/SelectLanguageMenu.h"

using Solvane::Data::OtherData;

GRIYA_COMPONENT(WelcomeMenu);

namespace {

OtherData* Other() { return Instance::Find<OtherData>(); }

// Opens the update log when the stored version is not this one, and stores this one.
void WhatsNew(OtherData& other) {
    const std::string version = WelcomeMenu::AppVersion();
    // Equality is the whole test, so a downgrade opens the log just as an update does.
    if (other.LastPlayedVersion == version) return;
    OtherMenu::ShowUpdateLog();
    other.LastPlayedVersion = version;
    other.Save();
}

}  // namespace

std::string WelcomeMenu::AppVersion() { return engine::platform::Platform::Current().app.version; }

void WelcomeMenu::ShowWhatsNew() {
    if (OtherData* other = Other()) WhatsNew(*other);
}

void WelcomeMenu::Start() {
    Instance::Set(this);
    // The language choice of a first game leads here; once this menu has gone it does nothing.
    SelectLanguageMenu::OpenWelcome = [] {
        // The callback captures no menu; ShowRegistered looks it up when called, so it may run
        // after this object is destroyed.
        if (BeforeFirstWelcome) BeforeFirstWelcome([] { WelcomeMenu::ShowRegistered(); });
        else WelcomeMenu::ShowRegistered();
    };
    if (CloseButton) CloseButton->onClick.AddListener(this, [this] { Close(); });
}

void WelcomeMenu::ShowRegistered() {
    if (!Instance::Has<WelcomeMenu>()) return;
    if (WelcomeMenu* menu = Instance::Get<WelcomeMenu>()) menu->Show();
}

void WelcomeMenu::Show() { StartCoroutine(ShowSteps()); }

engine::Routine WelcomeMenu::ShowSteps() {
    co_yield nullptr;
    OtherData* other = Other();
    if (!other) co_return;
    if (other->FirstOpen) {
        // Cleared and saved before the panel shows, so quitting with the panel open does not bring
        // it back next time.
        other->FirstOpen = false;
        other->Save();
        ShowMenu(Menu.get());
        co_return;
    }
    WhatsNew(*other);
    engine::Destroy(&gameObject());
}

void WelcomeMenu::Close() {
    // The button and the background both lead here; the flag keeps a second call from repeating
    // the version check and the removal.
    if (closing_) return;
    closing_ = true;
    HideMenu(Menu.get());
    if (OtherData* other = Other()) WhatsNew(*other);
    engine::Destroy(&gameObject());
}

void WelcomeMenu::OnBackgroundClosed(Solvane::UI::Menu&) { Close(); }
