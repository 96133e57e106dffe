/*
 * Switches between panels from a row of toolbar buttons matched to them by index. InitToolbar
 * wires each button to OpenPanel, which colours the buttons, shows the one matching panel, hides
 * the others and raises OnPanelOpened; the other OpenPanel form and Refresh end there too.
 */
#include "core/ui/MultiPanelMenu.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Solvane::UI {

GRIYA_COMPONENT(MultiPanelMenu);

void MultiPanelMenu::InitToolbar(std::function<void(int)> listener) {
    // A second call does nothing, so a listener passed then is not added.
    if (Initialized) return;
    if (listener) OnPanelOpened.Add(std::move(listener));
    Initialized = true;
    for (size_t i = 0; i < ToolbarButtons.size(); ++i) {
        auto& button = ToolbarButtons[i];
        if (!button) continue;
        button->onClick.RemoveAllListeners();
        const int index = static_cast<int>(i);
        button->onClick.AddListener(this, [this, index] { OpenPanel(index); });
    }
}

void MultiPanelMenu::OpenPanel(int index) {
    if (index == CurrentPanelIdx) return;
    CurrentPanelIdx = index;
    for (size_t i = 0; i < ToolbarButtons.size(); ++i) {
        auto& button = ToolbarButtons[i];
        if (!button) continue;
        const engine::Color c =
            static_cast<int>(i) == index ? ToolbarButton_ActiveColor : ToolbarButton_InactiveColor;
        if (ColorFor == ToolbarColorType::Button) {
            if (auto* img = button->GetComponent<engine::ui::Image>()) img->color = c;
        } else if (button->transform().childCount() > 0) {
            engine::GameObject& icon = button->transform().GetChild(0)->gameObject();
            if (auto* img = icon.GetComponent<engine::ui::Image>()) img->color = c;
            else if (auto* text = icon.GetComponent<engine::ui::Text>()) text->color = c;
        }
    }
    for (size_t i = 0; i < Panels.size(); ++i)
        if (Panels[i]) Panels[i]->SetActive(static_cast<int>(i) == index);
    OnPanelOpened.Invoke(index);
}

void MultiPanelMenu::OpenPanel(const engine::GameObject* panel) {
    // An unlisted panel leaves -1, which matches no slot, so OpenPanel hides them all.
    int index = -1;
    for (size_t i = 0; i < Panels.size(); ++i)
        if (Panels[i].get() == panel) {
            index = static_cast<int>(i);
            break;
        }
    OpenPanel(index);
}

void MultiPanelMenu::Refresh() {
    const int remembered = CurrentPanelIdx;
    // The index given to OpenPanel below is 0 or more, so -20 gets past its check for the open
    // panel: with 2 remembered, panel 2 is shown again and the event raised.
    CurrentPanelIdx = -20;
    OpenPanel(remembered < 0 ? 0 : remembered);
}

}  // namespace Solvane::UI
