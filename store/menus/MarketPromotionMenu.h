#pragma once
// Offers one bundle in a panel half a second after the gameplay scene starts: on a new game
// (OtherData.FirstOpen still set) nothing is shown and the flag is left to the welcome
// panel, which opens at the end of the opening cutscene; otherwise one promotion, drawn at
// random among the bundles without a confirmed purchase (among all when every one has
// one). Buying closes the promotion and opens the store on its bundle panel, whatever the
// purchase's outcome. A development run (the desktop's --dev and the tests) offers nothing
// at the start, so that no sale covers the scene being worked on; Show still shows one.
#include <vector>

#include "core/ui/MenuController.h"
#include "engine/base/GameObject.h"
#include "engine/base/PerRun.h"
#include "engine/base/Routine.h"
#include "engine/content/Asset.h"
#include "engine/ui/Button.h"
#include "state/startup/RunMode.h"
#include "store/bundles/ItemBundle.h"

class MarketPromotionMenu : public Solvane::UI::MenuController {
public:
    struct BundlePromotionInfo {
        engine::content::Asset<ItemBundle> Bundle;
        engine::Ref<engine::GameObject> Menu;
        engine::Ref<engine::ui::Button> BuyButton, CloseButton;
        template <class V>
        void Visit(V& v) {
            v("Bundle", Bundle);
            v("Menu", Menu);
            v("BuyButton", BuyButton);
            v("CloseButton", CloseButton);
        }
    };
    std::vector<BundlePromotionInfo> Pomotions;
    float StartDelay = 0.5f;
    // Whether the start offers a promotion: the phone's run does, a development run does not.
    static inline engine::PerRunHook<bool()> OfferAtStart = [] { return griya::state::GameRun::IsPhone(); };

    template <class V>
    void Visit(V& v) {
        MenuController::Visit(v);
        v("Pomotions", Pomotions);
        v("StartDelay", StartDelay);
    }

    void Awake() override;
    void Start() override;
    // Shows one promotion (nothing without promotions).
    void Show();
    void Close();
    void Purchase(const ItemBundle& bundle);
    void OnBackgroundClosed(Solvane::UI::Menu&) override { Close(); }
    // The promotion shown last (-1: none).
    int Shown = -1;

private:
    engine::Routine StartSteps();
};
