#pragma once
// A loaded game (development run over a memory store) with what the store needs and nothing
// more: a menu manager with the four popup templates, the deferred-call service, a storage
// over the shipped catalogue, the purchase bridge over this run's local app store and the
// store menu (without panels), made in one batch as a scene load makes them. A test reads the
// popups shown and presses their buttons; products and bundles made in code are filed for
// the run.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/core/Delay.h"
#include "core/core/Instance.h"
#include "core/ui/PopupMenu.h"
#include "engine/base/Log.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/PrefabLibrary.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "state/currency/Diamond.h"
#include "state/currency/Money.h"
#include "state/data/CurrencyData.h"
#include "state/data/UserData.h"
#include "state/menus/GameMenuManager.h"
#include "state/storage/Inventory.h"
#include "store/bundles/ItemBundle.h"
#include "store/iap/IAPManager.h"
#include "store/menus/MarketMenu.h"
#include "store/products/GameProduct.h"
#include "tests/state/StateFixture.h"

namespace griya::test {

class StoreFixture {
public:
    explicit StoreFixture(bool storeAvailable = true, std::shared_ptr<engine::data::MemoryStore> kept = nullptr) {
        if (kept) f.KeepStore(kept);
        engine::content::SetContentRoot(GRIYA_CONTENT_DIR);
        engine::Log::StartCapture();
        engine::platform::Platform::Current().appStore->available = storeAvailable;
        f.Boot();
        f.h.Step(1);
        user = Instance::Get<Solvane::Data::UserData>();
        user->OnDataSaved([this] { ++userSaves; });
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        auto* canvas = engine::NewGameObject("Canvas");
        popupParent = &engine::NewGameObject("Popups", &canvas->transform())->transform();
        auto& menus = canvas->AddComponent<Solvane::UI::GameMenuManager>();
        auto& prefabs = engine::content::PrefabLibrary::Shared();
        menus.PopupController.Popup_TextOnly = prefabs.Get("Popup_TextOnly");
        menus.PopupController.Popup_TextOnly_Button = prefabs.Get("Popup_TextOnly_Button");
        menus.PopupController.Popup_Icon = prefabs.Get("Popup_Icon");
        menus.PopupController.Popup_Icon_Button = prefabs.Get("Popup_Icon_Button");
        menus.PopupController.PopupParent = popupParent;
        auto* services = engine::NewGameObject("Services");
        services->AddComponent<Delay>();
        storage = &services->AddComponent<Inventory>();
        iap = &services->AddComponent<IAPManager>();
        store = &engine::NewGameObject("MarketMenu", &canvas->transform())->AddComponent<MarketMenu>();
        rt.EndBatch();
        f.h.Step(1);
        userSaves = 0;
    }

    void SetWallets(int64_t money, int64_t diamonds) {
        auto* c = Instance::Get<Solvane::Data::CurrencyData>();
        c->Money = money;
        c->Diamond = diamonds;
    }
    int64_t MoneyLeft() const { return Money::Main().Balance(); }
    int64_t DiamondsLeft() const { return Diamond::Main().Balance(); }
    int Count(const std::string& key) { return storage->GetItemCountID(key); }

    struct Shown {
        std::string title, text, icon, confirmText;
        bool hasConfirm = false, hasCancel = false;
        engine::Ref<PopupMenu> popup;
    };
    // The popups made since the fixture was built, oldest first.
    std::vector<Shown> Popups() {
        for (int i = 0; i < popupParent->childCount(); ++i) {
            auto* p = popupParent->GetChild(i)->gameObject().GetComponent<PopupMenu>();
            if (!p) continue;
            bool known = false;
            for (const auto& s : shown_) known = known || s.popup.get() == p;
            if (!known) shown_.push_back(Read(*p));
        }
        return shown_;
    }
    size_t PopupCount() { return Popups().size(); }
    const Shown* Last() {
        Popups();
        return shown_.empty() ? nullptr : &shown_.back();
    }
    std::string LastText() { return Last() ? Last()->text : "(none)"; }
    std::string LastTitle() { return Last() ? Last()->title : "(none)"; }
    // Presses the last popup's confirm (or cancel) button; false when it shows none.
    bool Press(bool confirm = true) {
        const Shown* p = Last();
        if (!p || !p->popup) return false;
        engine::ui::Button* b = confirm ? p->popup->Button1.get() : p->popup->Button2.get();
        if (!b || !b->gameObject().activeSelf()) return false;
        b->onClick.Invoke();
        return true;
    }
    // Closes the last popup with its close button.
    bool CloseLast() {
        const Shown* p = Last();
        if (!p || !p->popup || !p->popup->CloseButton) return false;
        p->popup->CloseButton->onClick.Invoke();
        return true;
    }

    StateFixture f;
    Solvane::Data::UserData* user = nullptr;
    Inventory* storage = nullptr;
    IAPManager* iap = nullptr;
    MarketMenu* store = nullptr;
    engine::Transform* popupParent = nullptr;
    int userSaves = 0;

private:
    static std::string Label(const engine::Ref<engine::ui::Button>& b) {
        if (!b || b->transform().childCount() == 0) return {};
        auto* t = b->transform().GetChild(0)->gameObject().GetComponent<engine::ui::Text>();
        return t ? t->text : std::string();
    }
    static Shown Read(PopupMenu& p) {
        Shown s;
        s.title = p.TitleText ? p.TitleText->text : std::string();
        s.text = p.InfoText ? p.InfoText->text : std::string();
        s.icon = p.Icon ? p.Icon->sprite : std::string();
        s.confirmText = Label(p.Button1);
        s.hasConfirm = p.Button1 && p.Button1->gameObject().activeSelf();
        s.hasCancel = p.Button2 && p.Button2->gameObject().activeSelf();
        s.popup = &p;
        return s;
    }
    std::vector<Shown> shown_;
};

// Products and bundles made in code, filed for the run.
template <class T>
const T& File(std::string id, std::function<void(T&)> fill = nullptr) {
    auto p = std::make_shared<T>();
    p->Id = std::move(id);
    p->Name = p->Id;
    if (fill) fill(*p);
    return static_cast<const T&>(AddProduct(p));
}

}  // namespace griya::test
