#pragma once
// The vehicle skin menu of the driving controls: a slot per owned vehicle skin (re-read from
// the save on every open), a preview of the picked one and an apply button that shows only
// while the picked skin is not the one in use. Applying saves UserData.CurrentCar, swaps the
// model and lists the skins again with nothing picked.
#include "core/ui/MenuController.h"
#include "engine/base/GameObject.h"
#include "engine/ui/Button.h"

class CarControlManager;
struct CarSkin;

class CarSkinChangeMenu : public Solvane::UI::MenuController {
public:
    engine::Ref<engine::GameObject> Menu;
    engine::Ref<CarControlManager> Car;
    engine::Ref<engine::Transform> SkinSlotContainer;
    // A button whose first child is an image; cloned once per owned skin.
    engine::Ref<engine::ui::Button> SkinSlotTemplate;
    // Children: 0 the name text, 1 the icon image, 2 the apply button.
    engine::Ref<engine::Transform> SkinPreviewPanel;
    // The driving controls' button that opens the menu, and the menu's close button.
    engine::Ref<engine::ui::Button> OpenButton;
    engine::Ref<engine::ui::Button> CloseButton;

    template <class V>
    void Visit(V& v) {
        MenuController::Visit(v);
        v("Menu", Menu);
        v("Car", Car);
        v("SkinSlotContainer", SkinSlotContainer);
        v("SkinSlotTemplate", SkinSlotTemplate);
        v("SkinPreviewPanel", SkinPreviewPanel);
        v("OpenButton", OpenButton);
        v("CloseButton", CloseButton);
    }

    const CarSkin* CurrentSelectedSkin = nullptr;

    static CarSkinChangeMenu* Main();
    void Awake() override;
    void Start() override;
    void OnBackgroundClosed(Solvane::UI::Menu& panel) override;

    void Show();
    void Show(CarControlManager& car);
    void Close();
    void UseCurrentSkin();

private:
    void GenerateSkinSlot();
    void Select(const CarSkin& skin);
};
