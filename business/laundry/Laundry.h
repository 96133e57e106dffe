#pragma once
// A plot's laundry: a queue line, washing-machine slots bought strictly in slot order, and the
// counter game (Cashier) with which the player accepts the front tenant and is paid. Its record
// (open flag, machine models by slot) lives in the site record; every change raises one of the
// events on which the site binding saves.
//
// Tenants see the laundry as their TenantLaundry and each machine as a TenantWashingMachine.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/ui/MenuController.h"
#include "engine/base/Event.h"
#include "engine/base/GameObject.h"
#include "site/data/LaundryData.h"
#include "state/interaction/IInteractable.h"
#include "state/items/VisualItem.h"
#include "tenants/services/PakaianData.h"
#include "tenants/services/TenantPlaces.h"

namespace engine {
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine
class LaundryMenu;
class PlayerController;
class Tenant;

constexpr const char* kDefaultMachineKey = "Laundry_Machine_Default";

// Marker on a machine model's root: its rotating part.
class MesinCuciModelTransform : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> putaranMesin;
    template <class V>
    void Visit(V& v) {
        v("putaranMesin", putaranMesin);
    }
};

class MesinCuci : public TenantWashingMachine {
public:
    engine::Ref<engine::Transform> depanMesinCuci;
    engine::Ref<engine::Transform> parentModelMesinCuci;
    std::string CurrentMachineItem = kDefaultMachineKey;
    engine::Ref<engine::GameObject> parentBarUi;
    engine::Ref<engine::ui::Image> barDuurasi;
    engine::Ref<engine::GameObject> vfxBubble, vfxBubbleStart;
    bool Unlocked = false;
    int UnlockPrice = 1000000;

    template <class V>
    void Visit(V& v) {
        v("transformDepanMesinCuci", depanMesinCuci);
        v("parentModelMesinCuci", parentModelMesinCuci);
        v("CurrentMachineItem", CurrentMachineItem);
        v("parentBarUi", parentBarUi);
        v("barDuurasi", barDuurasi);
        v("vfxBubble", vfxBubble);
        v("vfxBubbleStart", vfxBubbleStart);
        v("Unlocked", Unlocked);
        v("UnlockPrice", UnlockPrice);
    }

    int durasiMencuci = 20;
    engine::Ref<engine::Transform> modelMesinCuci, putaranMesin;
    float currentBarDurasi = 20.0f;
    bool isUpdateBar = false;
    // Seconds until the running wash's animations stop (0: none pending).
    float stopAnimationIn = 0.0f;
    int washesStarted = 0;
    engine::Event<const std::string&> OnMachineChanged;
    engine::Event<> OnUnlocked;

    engine::Transform* transformDepanMesinCuci() const override { return depanMesinCuci.get(); }
    float currentDurasiMencuci() const override { return static_cast<float>(durasiMencuci); }
    void RunFxMesincuci() override;
    void Update() override;

    void ToggleVisual(bool visible);
    // Sets the model; an unknown key keeps the key (so the record stays as saved) and the
    // default model's duration and look.
    void ChangeMachineItem(const std::string& itemKey);
    void Unlock();
    // Asks to buy the slot: on "Beli" with the money the slot is bought and onCompleted runs.
    void TryUnlock(std::function<void()> onCompleted, std::function<void()> onNotEnoughMoney);
    // The purchase itself (BuyLaundryMachine); false (nothing changed) when it is refused.
    bool Buy();
    // The key of the laundry holding this machine and its slot; false when none holds it.
    bool Where(std::string& laundryKey, int& slot) const;
    static const MesinCuciItem* Item(const std::string& key);
    bool BodyShown() const;

private:
    void SpawnModel(const MesinCuciItem* item);
};

class Laundry : public TenantLaundry, public Wiskara::Interaction::IInteractable {
public:
    std::string Key = "Laundry_1";
    engine::Ref<LaundryMenu> laundryMenu;
    std::vector<engine::Ref<MesinCuci>> mesinCuciList;
    engine::Ref<engine::GameObject> laundryCamera;
    engine::Ref<TenantNgantriManager> ngantriManager;

    template <class V>
    void Visit(V& v) {
        v("Key", Key);
        v("laundryMenu", laundryMenu);
        v("mesinCuciList", mesinCuciList);
        v("laundryCamera", laundryCamera);
        v("NgantriManager", ngantriManager);
    }

    LaundryData* Data = nullptr;
    // The record made by Unlock until the site record takes a copy.
    LaundryData ownRecord;
    engine::Ref<PlayerController> player;
    engine::Event<LaundryData&> OnUnlocked;
    engine::Event<> OnOpened, OnClosed, OnMachineChanged, OnMachineUnlocked;

    bool Unlocked() const override { return gameObject().activeInHierarchy(); }
    bool IsOpen() const override { return Data && Data->Opened; }
    TenantNgantriManager* NgantriManager() const override { return ngantriManager.get(); }
    bool Interactable() const override { return Unlocked(); }
    std::string InteractLabel() const override { return "Laundry"; }
    void Interact() override;
    void Exit();

    void Init(LaundryData* data);
    void Unlock();
    void AddFirstMachine();
    void ToggleOpenState(bool open);
    int OwnedCount() const;

private:
    bool listening_ = false;
};

class LaundryMenu : public Solvane::UI::MenuController {
public:
    engine::Ref<engine::GameObject> Menu, FloatingMenu, MachinePanel, StatePanel;
    std::vector<engine::Ref<engine::GameObject>> OpenObjects, ClosedObjects;
    std::vector<engine::Ref<engine::Transform>> MachineSlots;
    engine::Ref<TenantNgantriManager> ngantriManager;
    std::vector<engine::Ref<engine::GameObject>> DisabledUIs;
    std::vector<engine::Ref<engine::ui::Text>> countTexts;
    engine::Ref<engine::GameObject> parentRequestBubble;
    engine::Ref<engine::ui::Button> CloseButton, buttonBuka, buttonTutup, buttonMesin, buttonStatus;
    // The counter's screens and total, for a counter that has none of its own.
    engine::Ref<engine::GameObject> CounterPanel, PrintingPanel, ErrorPanel, FullPanel;
    engine::Ref<engine::ui::Text> TotalPriceCounter;

    template <class V>
    void Visit(V& v) {
        MenuController::Visit(v);
        v("buttonMesin", buttonMesin);
        v("buttonStatus", buttonStatus);
        v("CounterPanel", CounterPanel);
        v("PrintingPanel", PrintingPanel);
        v("ErrorPanel", ErrorPanel);
        v("FullPanel", FullPanel);
        v("TotalPriceCounter", TotalPriceCounter);
        v("Menu", Menu);
        v("FloatingMenu", FloatingMenu);
        v("MachinePanel", MachinePanel);
        v("StatePanel", StatePanel);
        v("OpenObjects", OpenObjects);
        v("ClosedObjects", ClosedObjects);
        v("MachineSlots", MachineSlots);
        v("ngantriManager", ngantriManager);
        v("DisabledUIs", DisabledUIs);
        v("countTexts", countTexts);
        v("parentRequestBubble", parentRequestBubble);
        v("CloseButton", CloseButton);
        v("buttonBuka", buttonBuka);
        v("buttonTutup", buttonTutup);
    }

    PakaianData currentTenantPakaianData;
    // Whether a request is held (a front tenant has reached the counter since the start).
    bool hasRequest = false;
    engine::Ref<Tenant> currentTenant;
    std::function<void()> OnClosed;
    std::vector<std::pair<engine::Ref<engine::GameObject>, bool>> disabledUIs;
    engine::Ref<Laundry> currentLaundry;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnBackgroundClosed(Solvane::UI::Menu& panel) override;

    void Show(Laundry* laundry, std::function<void()> onClosed);
    void Close();
    TenantNgantriManager* Line() const;
    Tenant* GetTenantAntrianPertama() const;
    void GetCurrentTenantData();
    void SetCountTexts();
    bool CheckLaundryItems(const std::vector<int>& itemCounts) const;
    bool CheckIsMesinAvailable() const;
    MesinCuci* GetAvailableMesinCuci();
    // Accepts the front tenant into a free machine; false (nobody accepted) without either.
    bool AcceptTenant();
    void UpdateMachineSlots();
    void ClickMachineSlot(int machineIdx);
    // Swaps the model of an owned slot for a unit of the key from storage (the old one goes
    // back), as picking it in the storage opened from the slot does; false when refused.
    bool SwapMachine(int machineIdx, const std::string& itemKey);
    void ShowMachineMenu();
    void ShowStateMenu();
    void CloseFloatingPanel();
    void ToggleOpenState(bool open);
    // Which slot widget child shows: 0 locked, 1 can be bought, 2 owned.
    int SlotState(int machineIdx) const;

private:
    Laundry* Shown() const { return currentLaundry.get(); }
    engine::ListenerId sendHome_ = 0;
    engine::Ref<Laundry> sendHomeOn_;
    std::vector<engine::ListenerId> bindings_;
};

// The sign in front of a locked laundry: buys it (with its first machine) for Price.
class LaundryUnlockSign : public engine::Behaviour, public Wiskara::Interaction::IInteractable {
public:
    engine::Ref<::Laundry> Laundry;
    int Price = 500000;

    template <class V>
    void Visit(V& v) {
        v("Laundry", Laundry);
        v("Price", Price);
    }

    void Update() override;
    bool Interactable() const override { return Laundry && !Laundry->Data; }
    std::string InteractLabel() const override { return "Buka Laundry"; }
    void Interact() override;
    // The purchase itself (OpenLaundry); false (nothing changed) without the money or on an
    // unlocked laundry.
    bool Buy();
};
