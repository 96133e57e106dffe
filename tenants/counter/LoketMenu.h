#pragma once
// The counter menu: the selected free room with its monthly price and cleanliness, the
// waiting tenant with his stay and total, accept / reject / browse buttons. Opening hides the
// listed scene interface objects and remembers each one's own flag; closing gives it back.
// The buttons and the day-change listener are bound once per opening, also across refreshes.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/ui/MenuController.h"
#include "engine/base/Color.h"
#include "engine/base/Event.h"
#include "engine/base/Object.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine
class Loket;
class DayNightSystem;

class LoketMenu : public Solvane::UI::MenuController {
public:
    engine::Ref<engine::GameObject> Menu;
    engine::Ref<engine::ui::Button> buttonTerimaTenant, buttonTolakTenant, buttonNextKamar, buttonPreviousKamar,
        CloseButton;
    engine::Ref<engine::ui::Text> textNamaKamar, textNamaTenant, textJumlahPenyewa, textHargaSewaPerBulan,
        textWaktuSewa, textHargaTotal, textKebersihanKamar;
    engine::Color colorKebersihanKamarBersih{0.3f, 0.85f, 0.4f, 1.0f};
    engine::Color colorKebersihanKamarKotor{0.9f, 0.3f, 0.25f, 1.0f};
    engine::Color colorKebersihanKamarDefault{0.8f, 0.8f, 0.8f, 1.0f};
    std::vector<engine::Ref<engine::GameObject>> DisabledUIs;
    // The keeper's controls: shown parts follow whether he is hired, working, human or robot.
    engine::Ref<engine::GameObject> EmployeeToolbar, OccupiedPanel, UnoccupiedPanel;
    std::vector<engine::Ref<engine::ui::Image>> CashierImages;
    std::vector<engine::Ref<engine::GameObject>> NPCWorkingStateObjects, NPCRestStateObjects, NPCNormalObjects,
        NPCRobotObjects;
    engine::Ref<engine::ui::Text> ContractText;
    engine::Ref<engine::ui::Image> ContractBar;
    engine::Ref<engine::ui::Button> ContractButton, buttonNPCKerja, buttonNPCIstirahat;
    // The counter's skin: the applied skin's icon and name, and the button that changes it.
    engine::Ref<engine::ui::Image> LoketSkinPreviewIcon;
    engine::Ref<engine::ui::Text> LoketSkinPreviewName;
    engine::Ref<engine::ui::Button> buttonSkin;

    template <class V>
    void Visit(V& v) {
        MenuController::Visit(v);
        v("Menu", Menu);
        v("buttonTerimaTenant", buttonTerimaTenant);
        v("buttonTolakTenant", buttonTolakTenant);
        v("buttonNextKamar", buttonNextKamar);
        v("buttonPreviousKamar", buttonPreviousKamar);
        v("CloseButton", CloseButton);
        v("textNamaKamar", textNamaKamar);
        v("textNamaTenant", textNamaTenant);
        v("textJumlahPenyewa", textJumlahPenyewa);
        v("textHargaSewaPerBulan", textHargaSewaPerBulan);
        v("textWaktuSewa", textWaktuSewa);
        v("textHargaTotal", textHargaTotal);
        v("textKebersihanKamar", textKebersihanKamar);
        v("colorKebersihanKamarBersih", colorKebersihanKamarBersih);
        v("colorKebersihanKamarKotor", colorKebersihanKamarKotor);
        v("colorKebersihanKamarDefault", colorKebersihanKamarDefault);
        v("DisabledUIs", DisabledUIs);
        v("EmployeeToolbar", EmployeeToolbar);
        v("OccupiedPanel", OccupiedPanel);
        v("UnoccupiedPanel", UnoccupiedPanel);
        v("CashierImages", CashierImages);
        v("NPCWorkingStateObjects", NPCWorkingStateObjects);
        v("NPCRestStateObjects", NPCRestStateObjects);
        v("NPCNormalObjects", NPCNormalObjects);
        v("NPCRobotObjects", NPCRobotObjects);
        v("ContractText", ContractText);
        v("ContractBar", ContractBar);
        v("ContractButton", ContractButton);
        v("buttonNPCKerja", buttonNPCKerja);
        v("buttonNPCIstirahat", buttonNPCIstirahat);
        v("LoketSkinPreviewIcon", LoketSkinPreviewIcon);
        v("LoketSkinPreviewName", LoketSkinPreviewName);
        v("buttonSkin", buttonSkin);
    }

    engine::Ref<Loket> currentLoket;
    std::function<void()> OnClosed;
    std::vector<std::pair<engine::Ref<engine::GameObject>, bool>> disabledUIs;
    engine::Ref<DayNightSystem> dayNightSystem;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnBackgroundClosed(Solvane::UI::Menu& panel) override;

    void Show(Loket* loket, std::function<void()> onClosed);
    void Close();
    void UpdateUI();
    void TerimaTenant();
    void TolakTenant();
    void OnDayChanged(int currentDay);
    void AssignCurrentLoketRef(Loket* loket) { currentLoket = loket; }

    // ---- the keeper ----
    void ToggleNPCWorkingState(bool Working);
    void UpdateNPCWorkingStateUI();
    // Contract text, bar and renewal button, the pictures and the shown panels.
    void UpdateKeeperUI();
    // Renewal: (14 - days left) x (ContractPrice / 14), asked in a popup, paid once.
    // The days a renewal adds, at the contract's daily price. A lapsed keeper still at work has
    // no days left (not fewer than none), so renewing never costs more than a new contract.
    static int RenewalPrice(int daysLeft, int contractPrice) {
        return (14 - std::clamp(daysLeft, 0, 14)) * (contractPrice / 14);
    }
    void TryUpdateContract();
    // The popup's "Perbarui": false (nothing charged) without the money or a keeper.
    bool ConfirmUpdateContract();

    // ---- the skin ----
    // Opens the storage on counter skins; a picked one is taken from its slot, the applied one
    // goes back to the storage, and the counter wears the picked one.
    void TryChangeLoketSkin();
    void UpdateSkinPreview();

    // Bindings made by the current opening (for tests: one each while open).
    size_t BoundButtonCount() const { return bindings_.size(); }
    size_t BoundKeeperButtonCount() const { return keeperBindings_.size(); }
    bool DayListenerBound() const { return dayListener_ != 0; }

private:
    struct Binding {
        engine::Ref<engine::ui::Button> button;
        engine::ListenerId id;
    };
    std::vector<Binding> bindings_;
    // The keeper controls' bindings, kept apart from the tenant buttons'.
    std::vector<Binding> keeperBindings_;
    engine::ListenerId dayListener_ = 0;
    engine::Ref<DayNightSystem> dayListened_;
};
