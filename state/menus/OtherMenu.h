#pragma once
// The miscellaneous tabbed menu; panel 2 carries the update log, filled whenever it opens.
#include "core/ui/MultiPanelMenu.h"
#include "engine/base/GameObject.h"
#include "engine/ui/Button.h"

class OtherMenu : public Solvane::UI::MultiPanelMenu {
public:
    static constexpr int kUpdateLogPanel = 2;
    engine::Ref<engine::GameObject> Menu;
    engine::Ref<engine::ui::Button> CloseButton;

    template <class V>
    void Visit(V& v) {
        MultiPanelMenu::Visit(v);
        v("Menu", Menu);
        v("CloseButton", CloseButton);
    }

    void Awake() override;
    void Start() override;
    void Show();
    void Show(int idx);
    void Close();
    void OnBackgroundClosed(Solvane::UI::Menu& panel) override;
    // The what's-new step: the registered menu on panel 0, and a frame later on the log.
    static void ShowUpdateLog();

private:
    void PanelOpened(int index);
};
