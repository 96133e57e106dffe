/*
 * Builds the status list from the registry's live entries. Show opens the panel and calls
 * BuildList, which destroys the old rows, creates one from the template for each object and lets
 * UISideIncomeItemStatus::Set fill it. The rows are a snapshot: a change in an object appears only
 * when the menu is shown again.
 */
#include "business/sideincome/SideIncomeMenu.h"

#include "business/sideincome/SideIncomeManager.h"
#include "business/sideincome/SideIncomeObject.h"
#include "core/core/InGameCurrencyExtension.h"
#include "core/core/Instance.h"
#include "engine/base/GameObject.h"
#include "engine/base/Runtime.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "state/items/SideIncomeItem.h"

using Solvane::Core::Extensions::InGameCurrencyExtension;

GRIYA_COMPONENT(UISideIncomeItemStatus);
GRIYA_COMPONENT(SideIncomeMenu);

// Each widget is optional. If the object's item cannot be found, the name falls back to its key,
// the icon stays as it is and the amount is 0.
void UISideIncomeItemStatus::Set(const SideIncomeObject& object) {
    const SideIncomeItem* item = object.Item();
    if (imgIconSideIncomeObj && item) imgIconSideIncomeObj->sprite = item->Icon;
    if (textNameSideIncomeObj) textNameSideIncomeObj->text = item ? item->Name : object.data;
    if (textStatusBrokenSideIncomeObj) textStatusBrokenSideIncomeObj->text = object.isBroken ? "Broken" : "Not Broken";
    if (textStatusUseSideIncomeObj) textStatusUseSideIncomeObj->text = object.hasCustomer ? "In Use" : "Idle";
    if (textAmountSideIncomeObj) textAmountSideIncomeObj->text = InGameCurrencyExtension::ToMoney(object.MoneyGet());
}

void SideIncomeMenu::Awake() {
    Instance::Set(this);
    if (OpenButton) OpenButton->onClick.AddListener(this, [this] { Show(); });
    if (CloseButton) CloseButton->onClick.AddListener(this, [this] { Close(); });
}

// The registry files itself in its Awake, so the lookup waits until Start. BuildList repeats it if
// nothing was found.
void SideIncomeMenu::Start() { sideIncomeManager = Instance::Find<::SideIncomeManager>(); }

void SideIncomeMenu::Show() {
    ShowMenu(Menu.get());
    BuildList();
}

void SideIncomeMenu::Close() { HideMenu(Menu.get()); }

void SideIncomeMenu::OnBackgroundClosed(Solvane::UI::Menu& panel) {
    MenuController::OnBackgroundClosed(panel);
}

void SideIncomeMenu::BuildList() {
    // Old rows are destroyed before the references are dropped, or they would stay on screen under
    // the new ones.
    for (auto& row : listItemU)
        if (row) engine::Destroy(&row->gameObject());
    listItemU.clear();
    if (!sideIncomeManager) sideIncomeManager = Instance::Find<::SideIncomeManager>();
    // Sums int prices in 64 bits, so many large ones do not overflow. Without a registry the label
    // shows a total of 0.
    int64_t total = 0;
    if (sideIncomeManager) {
        int i = 0;
        for (const auto& entry : sideIncomeManager->currentSideIncomeObjects) {
            engine::GameObject* go = entry.obj.get();
            auto* object = go ? go->GetComponent<SideIncomeObject>() : nullptr;
            // An entry whose object is gone takes no position, so it leaves no gap between the
            // rows.
            if (!object) continue;
            engine::GameObject* rowGo = uiItemTemplate ? engine::content::Instantiate(uiItemTemplate, parentUIItem.get())
                                                       : nullptr;
            auto* row = rowGo ? rowGo->GetComponent<UISideIncomeItemStatus>() : nullptr;
            if (row) {
                rowGo->SetActive(true);
                // Each row moves down from the template's own position: with RowSpacing 90, rows
                // 0, 1 and 2 sit 0, 90 and 180 lower.
                if (auto* rt = rowGo->GetComponent<engine::ui::RectTransform>())
                    rt->anchoredPosition.y -= RowSpacing * static_cast<float>(i);
                row->Set(*object);
                listItemU.emplace_back(row);
            }
            // Counted outside the row check, so an object whose row could not be made still adds
            // to the total and keeps its place free.
            ++i;
            total += object->MoneyGet();
        }
    }
    if (textAmountTotalRentPrice) textAmountTotalRentPrice->text = std::string(kTotalLabel) + InGameCurrencyExtension::ToMoney(total);
}
