#pragma once
// The fence and gate menu, opened from the fence at a gate. Panel 0 opens or closes the fence,
// and with it the rental counter behind it; panel 1 swaps the gate's skin for a gate skin
// from the storage (the replaced skin goes back, when the gate wore one). Every opening
// shows panel 0 afresh, filled from that fence and that gate.
#include <functional>

#include "core/ui/MultiPanelMenu.h"
#include "engine/base/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class Gerbang;
class PagarKos;
class GerbangSkinController;

class PagarMenu : public Solvane::UI::MultiPanelMenu {
public:
    engine::Ref<engine::ui::Button> buttonBukaPagar;
    engine::Ref<engine::ui::Button> buttonTutupPagar;
    engine::Ref<engine::GameObject> panelPagarBuka;
    engine::Ref<engine::GameObject> panelPagarTutup;
    engine::Ref<engine::ui::Image> GerbangSkinPreviewIcon;
    engine::Ref<engine::ui::Text> GerbangSkinPreviewName;
    engine::Ref<engine::ui::Image> GerbangIcon;
    engine::Ref<engine::GameObject> Menu;
    engine::Ref<engine::ui::Button> ChangeSkinButton;
    engine::Ref<engine::ui::Button> CloseButton;

    template <class V>
    void Visit(V& v) {
        MultiPanelMenu::Visit(v);
        v("buttonBukaPagar", buttonBukaPagar);
        v("buttonTutupPagar", buttonTutupPagar);
        v("panelPagarBuka", panelPagarBuka);
        v("panelPagarTutup", panelPagarTutup);
        v("GerbangSkinPreviewIcon", GerbangSkinPreviewIcon);
        v("GerbangSkinPreviewName", GerbangSkinPreviewName);
        v("GerbangIcon", GerbangIcon);
        v("Menu", Menu);
        v("ChangeSkinButton", ChangeSkinButton);
        v("CloseButton", CloseButton);
    }

    std::function<void()> OnClosed;
    engine::Ref<Gerbang> currentGerbang;
    engine::Ref<PagarKos> pagarKos;
    engine::Ref<GerbangSkinController> gerbangSkinController;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnBackgroundClosed(Solvane::UI::Menu&) override { Close(); }

    void Show(Gerbang* gerbang, std::function<void()> onClosed);
    void Close();
    void BukaPagar();
    void TutupPagar();
    void TryChangeGerbangSkin();

private:
    void OnPanel(int index);
    void ShowFenceState();
    engine::ListenerId bukaListener_ = 0, tutupListener_ = 0;
};
