#pragma once
// The status list of the placed side-income objects: one row per object in placement order
// (icon, name, broken or not, in use or idle, money per visit) and the estimated total, the
// sum of their RentPrice. The list is built each time the menu is shown.
#include <string>
#include <vector>

#include "core/ui/MenuController.h"
#include "engine/base/Object.h"
#include "engine/content/Prefab.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui
class SideIncomeManager;
class SideIncomeObject;

class UISideIncomeItemStatus : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> imgIconSideIncomeObj;
    engine::Ref<engine::ui::Text> textNameSideIncomeObj, textAmountSideIncomeObj, textStatusBrokenSideIncomeObj,
        textStatusUseSideIncomeObj;

    template <class V>
    void Visit(V& v) {
        v("imgIconSideIncomeObj", imgIconSideIncomeObj);
        v("textNameSideIncomeObj", textNameSideIncomeObj);
        v("textAmountSideIncomeObj", textAmountSideIncomeObj);
        v("textStatusBrokenSideIncomeObj", textStatusBrokenSideIncomeObj);
        v("textStatusUseSideIncomeObj", textStatusUseSideIncomeObj);
    }

    void Set(const SideIncomeObject& object);
};

class SideIncomeMenu : public Solvane::UI::MenuController {
public:
    static constexpr const char* kTotalLabel = "Total Estimasi Pendapatan: ";

    engine::Ref<engine::GameObject> Menu;
    engine::Ref<engine::ui::Text> textAmountTotalRentPrice;
    engine::Ref<engine::Transform> parentUIItem;
    engine::content::Prefab uiItemTemplate;
    engine::Ref<engine::ui::Button> OpenButton, CloseButton;
    float RowSpacing = 90.0f;

    template <class V>
    void Visit(V& v) {
        MenuController::Visit(v);
        v("Menu", Menu);
        v("textAmountTotalRentPrice", textAmountTotalRentPrice);
        v("parentUIItem", parentUIItem);
        v("uiItemTemplate", uiItemTemplate);
        v("OpenButton", OpenButton);
        v("CloseButton", CloseButton);
        v("RowSpacing", RowSpacing);
    }

    engine::Ref<::SideIncomeManager> sideIncomeManager;
    std::vector<engine::Ref<UISideIncomeItemStatus>> listItemU;

    void Awake() override;
    void Start() override;
    void Show();
    void Close();
    void OnBackgroundClosed(Solvane::UI::Menu& panel) override;

private:
    void BuildList();
};
