/*
 * Builds popups as plain values and shows them. Show first files a copy in the run's list and then
 * passes the fields to the MenuManager, so the list is filled even where no manager exists. The
 * builders only prepare a popup; nothing appears until the caller calls Show.
 */
#include "market/ui/MarketPopup.h"

#include "core/core/Instance.h"
#include "core/missions/MissionManager.h"
#include "core/ui/MenuManager.h"
#include "engine/base/PerRun.h"
#include "state/data/GameEvent.h"
#include "state/menus/IStoreMenu.h"

namespace griya::market {

std::vector<MarketPopup>& MarketPopup::Shown() {
    static engine::PerRun<std::vector<MarketPopup>> shown;  // this run's popups
    return shown.Get();
}

// The pointer leads into the list itself, so the next Show or ClearShown may invalidate it.
const MarketPopup* MarketPopup::Last() {
    auto& s = Shown();
    return s.empty() ? nullptr : &s.back();
}

void MarketPopup::Show() const {
    auto& s = Shown();
    // With 32 entries the oldest goes before the new one is added, which leaves 32 again.
    if (s.size() >= 32) s.erase(s.begin());
    s.push_back(*this);
    if (!Solvane::UI::MenuManager::Main()) return;
    Solvane::UI::MenuManager::Popup(Kind, Title, Text, Icon, ConfirmText, CancelText, OnConfirm, OnCancel);
}

MarketPopup MarketPopup::Info(std::string title, std::string text) {
    MarketPopup p;
    p.Title = std::move(title);
    p.Text = std::move(text);
    p.ConfirmText = "Oke";
    p.OnConfirm = [] {};
    return p;
}

MarketPopup MarketPopup::TopUp(std::string title, std::string text, int storePanel) {
    MarketPopup p;
    p.Title = std::move(title);
    p.Text = std::move(text);
    p.ConfirmText = "Top-Up Yuk!";
    p.CancelText = "Batal";
    // The panel number is copied into the action, while the store is looked up at the press;
    // without a store the press does nothing.
    p.OnConfirm = [storePanel] {
        if (auto* store = Instance::Find<IStoreMenu>()) store->Show(storePanel);
    };
    p.OnCancel = [] {};
    return p;
}

void CountEvent(const std::string& key) {
    Solvane::Data::GameEvent::Register(key);
    using Solvane::Gameplay::Missions::MissionManager;
    if (Instance::Has<MissionManager>())
        if (auto* m = Instance::Get<MissionManager>()) m->RegisterEvent(key);
}

}  // namespace griya::market
