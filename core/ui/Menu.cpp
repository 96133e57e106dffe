/*
 * Ties a dark background's life to the panel's: enabling makes one from the template, disabling or
 * destroying removes it. A click on it hides the panel first and only then tells the menu
 * controller, so that the menu can close too. A missing template or button logs a warning and the
 * panel still opens.
 */
#include "core/ui/Menu.h"

#include "core/ui/MenuController.h"
#include "engine/base/Frame.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/ui/Button.h"

namespace Solvane::UI {

GRIYA_COMPONENT(Menu);

void Menu::OnEnable() {
    RemoveBackground();
    if (DarkBackground) {
        engine::Transform* parent = transform().parent();
        engine::GameObject* bg = DarkBG ? engine::content::Instantiate(DarkBG, parent) : nullptr;
        if (!bg) {
            engine::Log::Warning("Menu '" + transform().Path() + "': no dark background template");
        } else {
            background_ = bg;
            // Taking the panel's own index moves the panel up by one, for example background 2 and
            // panel 3, so the background is drawn just behind it.
            bg->transform().SetSiblingIndex(transform().GetSiblingIndex());
            if (ClickBGToClose) {
                auto* button = bg->GetComponentInChildren<engine::ui::Button>(true);
                if (button) button->onClick.AddListener(this, [this] { BackgroundClicked(); });
                else engine::Log::Warning("Menu '" + transform().Path() + "': the dark background has no button");
            }
        }
    }
    if (Animation && PlayAnimationAction) PlayAnimationAction(transform());
}

void Menu::OnDisable() {
    RemoveBackground();
    OnClosed.Invoke();
}

void Menu::OnDestroy() { RemoveBackground(); }

void Menu::RemoveBackground() {
    if (background_) engine::Destroy(background_.get());
    background_.reset();
}

void Menu::BackgroundClicked() {
    if (!gameObject().activeSelf()) return;
    gameObject().SetActive(false);
    MenuController* controller = Controller ? Controller.get() : GetComponentInParent<MenuController>();
    if (controller) controller->OnBackgroundClosed(*this);
}

}  // namespace Solvane::UI
