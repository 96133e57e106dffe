#pragma once
// The outdoor toilet's menu: shows the current skin and swaps it for a toilet skin from the
// storage. The picked skin leaves its storage slot (one), the replaced skin goes back (one,
// only when the toilet had one) and the toilet changes, which makes the site save.
#include "core/ui/MenuController.h"
#include "engine/base/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class ExternalToilet;

class ExternalToiletMenu : public Solvane::UI::MenuController {
public:
    engine::Ref<engine::GameObject> Menu;
    engine::Ref<engine::ui::Image> PreviewIcon;
    engine::Ref<engine::ui::Text> PreviewName;
    engine::Ref<engine::ui::Button> ChangeButton;
    engine::Ref<engine::ui::Button> CloseButton;

    template <class V>
    void Visit(V& v) {
        MenuController::Visit(v);
        v("Menu", Menu);
        v("PreviewIcon", PreviewIcon);
        v("PreviewName", PreviewName);
        v("ChangeButton", ChangeButton);
        v("CloseButton", CloseButton);
    }

    engine::Ref<ExternalToilet> currentToilet;

    static ExternalToiletMenu* Main();
    void Awake() override;
    void Start() override;
    void OnBackgroundClosed(Solvane::UI::Menu&) override { Close(); }

    void Show(ExternalToilet* toilet);
    void Close();
    void TryChangeSkin();

private:
    void ShowPreview();
};
