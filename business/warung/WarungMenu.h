#pragma once
// The food-stall menu: one row per recipe of the shown stall (stock, price, cook time, cook
// and serve buttons), the front tenant's order bubble, open / close and the keeper's contract
// renewal. Opening hides the listed scene interface objects and remembers each one's own flag
// (a refresh keeps the flags of the first opening); closing gives them back. The close button
// is off while a cook request of the shown stall runs and returns when it ends, cooked or not.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/ui/MenuController.h"
#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/base/PerRun.h"
#include "engine/content/Prefab.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Text;
class Image;
}  // namespace ui
}  // namespace engine
class Warung;
class DayNightSystem;

// One recipe row of the stall menu.
class CookingUi : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> textNamaMasakan, textHarga, textDurasiMemasak, textMakananTersedia,
        textCurrentDurasiTimer;
    engine::Ref<engine::GameObject> slotSedangMasak;
    engine::Ref<engine::ui::Button> buttonMasak, buttonBeriMasakan;

    template <class V>
    void Visit(V& v) {
        v("textNamaMasakan", textNamaMasakan);
        v("textHarga", textHarga);
        v("textDurasiMemasak", textDurasiMemasak);
        v("textMakananTersedia", textMakananTersedia);
        v("textCurrentDurasiTimer", textCurrentDurasiTimer);
        v("slotSedangMasak", slotSedangMasak);
        v("buttonMasak", buttonMasak);
        v("buttonBeriMasakan", buttonBeriMasakan);
    }

    // The stall and recipe this row shows.
    engine::Ref<Warung> warung;
    std::string recipe;
    engine::Event<> onNoMoneyTriggered;
    bool isWarungSedangMemasak = false;
    bool initialized = false;
    // Real time of the last cook and serve sounds, shared by every row.
    static inline engine::PerRun<double> FoodCookSoundTime, DrikPrepareSoundTime;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;

    void MasakMakanan();
    void BeriMasakanKeTenant();
    void SetUiVariable();
    void InitVariable();
    void SetWarungSedangMemasak() { isWarungSedangMemasak = true; }
    void SetWarungtidakMemasak() { isWarungSedangMemasak = false; }
    bool IsButtonMasakCanInteract() const;
    bool IsButtonHidangkanInteractable() const;
    bool IsAvailableFoodIsFull() const;
    int Stock() const;
    float CurrentCookTime() const;
    std::string TimerText() const;

private:
    engine::ListenerId subs_[4] = {0, 0, 0, 0};
};

class WarungMenu : public Solvane::UI::MenuController {
public:
    engine::Ref<engine::GameObject> Menu;
    engine::Ref<engine::ui::Button> CloseButton, buttonBuka, buttonTutup, buttonPerpanjang;
    engine::Ref<engine::Transform> listCookingUiParent;
    engine::content::Prefab cookingUiTemplate;
    engine::Ref<engine::GameObject> requestBubble;
    engine::Ref<engine::ui::Text> textPesanan, textKontrak, textHargaPerpanjang;
    std::vector<engine::Ref<engine::GameObject>> DisabledUIs;
    int ContractPrice = 1000000;
    float RowSpacing = 110.0f;
    // The stall's skin: the applied skin's icon and name, and the button that changes it.
    engine::Ref<engine::ui::Image> SkinPreviewIcon;
    engine::Ref<engine::ui::Text> SkinPreviewName;
    engine::Ref<engine::ui::Button> buttonSkin;
    // The keeper's working toggle (shown while the stall has a keeper under contract).
    engine::Ref<engine::GameObject> NPCStateTogglePanel;
    engine::Ref<engine::ui::Button> buttonNPCKerja, buttonNPCIstirahat;
    std::vector<engine::Ref<engine::GameObject>> NPCWorkingStateObjects, NPCRestStateObjects;

    template <class V>
    void Visit(V& v) {
        MenuController::Visit(v);
        v("Menu", Menu);
        v("CloseButton", CloseButton);
        v("buttonBuka", buttonBuka);
        v("buttonTutup", buttonTutup);
        v("buttonPerpanjang", buttonPerpanjang);
        v("listCookingUiParent", listCookingUiParent);
        v("cookingUiTemplate", cookingUiTemplate);
        v("requestBubble", requestBubble);
        v("textPesanan", textPesanan);
        v("textKontrak", textKontrak);
        v("textHargaPerpanjang", textHargaPerpanjang);
        v("DisabledUIs", DisabledUIs);
        v("ContractPrice", ContractPrice);
        v("RowSpacing", RowSpacing);
        v("SkinPreviewIcon", SkinPreviewIcon);
        v("SkinPreviewName", SkinPreviewName);
        v("buttonSkin", buttonSkin);
        v("NPCStateTogglePanel", NPCStateTogglePanel);
        v("buttonNPCKerja", buttonNPCKerja);
        v("buttonNPCIstirahat", buttonNPCIstirahat);
        v("NPCWorkingStateObjects", NPCWorkingStateObjects);
        v("NPCRestStateObjects", NPCRestStateObjects);
    }

    engine::Ref<Warung> currentWarung;
    std::function<void()> OnClosed;
    std::vector<std::pair<engine::Ref<engine::GameObject>, bool>> disabledUIs;
    std::vector<engine::Ref<CookingUi>> listCookingUi;
    // The order bubble as last set: recipe (empty: hidden) and remaining patience 0..1.
    std::string bubbleRecipe;
    float bubbleFill = 0.0f;
    int bubbleAnimations = 0;
    bool closeInteractable = true;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnBackgroundClosed(Solvane::UI::Menu& panel) override;

    // Opens the menu on a stall, or refreshes it when already open.
    void Show(Warung* warung, std::function<void()> onClosed);
    void Close();
    void UpdateUI();
    void OnDayChanged(int day);
    // Bubble calls of a stall the menu does not show are ignored.
    void UpdateRequestBubbleUI(Warung* warung, const std::string& recipe, float fill);
    void AnimateRequestBubbleUI(Warung* warung);

    // Renewal price for the days left: (14 - left) x (ContractPrice / 14), the division first.
    static int RenewalPrice(int daysLeft, int contractPrice);
    // The renewal button shows while fewer than 8 days remain.
    static bool CanRenew(int daysLeft) { return daysLeft < 8; }
    // The renewal button: asks in a popup for the renewal's price; nothing is charged yet.
    void TryUpdateContract();
    // The popup's "Perbarui": renews the keeper of the shown stall through RenewStallKeeper;
    // false (nothing charged) without money or keeper.
    bool ConfirmUpdateContract();
    // Opens the storage on stall skins; a picked one is taken from its slot, the applied one
    // goes back to the storage, and the stall wears the picked one.
    void TryChangeSkin();
    void UpdateSkinPreview();
    // The stall's working toggle, then the working and resting objects.
    void ToggleNPCWorkingState(bool Working);
    void UpdateNPCWorkingStateUI();

private:
    void BuildRows();
    void SetCloseInteractable(bool on);
    struct Binding {
        engine::Ref<engine::ui::Button> button;
        engine::ListenerId id;
    };
    std::vector<Binding> bindings_;
    engine::ListenerId hub_[3] = {0, 0, 0};
    engine::ListenerId dayListener_ = 0;
    engine::Ref<DayNightSystem> dayListened_;
    engine::Ref<Warung> rowsFor_;
};
