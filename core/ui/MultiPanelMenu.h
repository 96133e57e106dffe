#pragma once
// The base of tabbed menus: toolbar button i opens panel i; the open tab's button takes the
// active colour (on its own image, or on the icon of its first child), the others the
// inactive one.
#include <functional>
#include <vector>

#include "core/ui/MenuController.h"
#include "engine/base/Color.h"
#include "engine/base/Event.h"
#include "engine/base/GameObject.h"
#include "engine/data/Visit.h"
#include "engine/ui/Button.h"

namespace Solvane::UI {

class MultiPanelMenu : public MenuController {
public:
    enum class ToolbarColorType { Icon = 0, Button = 1 };

    std::vector<engine::Ref<engine::ui::Button>> ToolbarButtons;
    std::vector<engine::Ref<engine::GameObject>> Panels;
    engine::Color ToolbarButton_ActiveColor = engine::Color::White();
    engine::Color ToolbarButton_InactiveColor = engine::Color::Gray();
    ToolbarColorType ColorFor = ToolbarColorType::Icon;
    engine::Event<int> OnPanelOpened;
    bool Initialized = false;
    int CurrentPanelIdx = -1;

    template <class V>
    void Visit(V& v) {
        MenuController::Visit(v);
        v("ToolbarButtons", ToolbarButtons);
        v("Panels", Panels);
        v("ToolbarButton_ActiveColor", ToolbarButton_ActiveColor);
        v("ToolbarButton_InactiveColor", ToolbarButton_InactiveColor);
        v("ColorFor", ColorFor);
    }

    // Once: adds the listener to OnPanelOpened and rewires every toolbar button to open its panel.
    void InitToolbar(std::function<void(int)> listener);
    // Nothing when the index is the current one; otherwise colours the buttons, shows panel
    // `index` only, and raises OnPanelOpened.
    void OpenPanel(int index);
    // The panel's index in Panels (-1 when it is not listed).
    void OpenPanel(const engine::GameObject* panel);
    // Opens the current panel again (panel 0 when none was open).
    void Refresh();
};

}  // namespace Solvane::UI

template <>
struct engine::data::EnumNames<Solvane::UI::MultiPanelMenu::ToolbarColorType> {
    static std::span<const engine::data::EnumName> Get() {
        static const engine::data::EnumName n[] = {{"Icon", 0}, {"Button", 1}};
        return n;
    }
};
