#pragma once
// The gift-code menu, opened from the misc menu. A typed code is checked here (internet,
// form, already claimed), its one row is read on the database's worker, and every step after
// runs on the main thread: the decision, the use-up (one transaction), and only once that
// committed the grant (the RedeemGift action) with its popups. One lookup runs at a time; the
// redeem button is off meanwhile. A race lost on the last copy reads "Kode Tidak Ditemukan!!".
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "core/ui/MenuController.h"
#include "engine/base/GameObject.h"
#include "engine/platform/OnlineDatabase.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "state/actions/PlayerAction.h"
#include "store/codes/GiftCode.h"
#include "story/missions/SceneBinding.h"

class RedeemCodeMenu : public Solvane::UI::MenuController {
public:
    struct RedeemAction {
        std::string Key = "ActionKey";
        griya::story::SceneBinding Action;
        template <class V>
        void Visit(V& v) {
            v("Key", Key);
            v("Action", Action);
        }
    };

    engine::Ref<engine::GameObject> Menu;
    engine::Ref<engine::ui::InputField> CodeInput;
    engine::Ref<engine::ui::Text> UserIDText;
    engine::Ref<engine::ui::Button> RedeemBtn;
    engine::Ref<engine::ui::Button> CloseButton;
    // The misc menu's button that opens this one.
    engine::Ref<engine::ui::Button> OpenButton;
    std::string MoneyIcon = "Money_Medium";
    std::string NoAdsIcon = "NoAds";
    std::vector<RedeemAction> Actions;

    template <class V>
    void Visit(V& v) {
        MenuController::Visit(v);
        v("Menu", Menu);
        v("CodeInput", CodeInput);
        v("UserIDText", UserIDText);
        v("RedeemBtn", RedeemBtn);
        v("CloseButton", CloseButton);
        v("OpenButton", OpenButton);
        v("MoneyIcon", MoneyIcon);
        v("NoAdsIcon", NoAdsIcon);
        v("Actions", Actions);
    }

    void Awake() override;
    void Start() override;
    void Update() override;

    void Show();
    void Close();
    void OnBackgroundClosed(Solvane::UI::Menu& panel) override;
    void Redeem();
    // Runs the support actions of an Action code, key by key ("FixKavling_A,UnlockPenjagaWarung_1").
    void DoAction(const std::string& keys);
    // A lookup or use-up is waiting on the database.
    bool Busy() const { return reading_.valid() || using_.valid(); }

private:
    void Error(const std::string& text);
    void Finish();
    void Apply();
    void Popup(const std::string& title, const std::string& text);
    void RunSupport(griya::state::PlayerAction& action, const std::function<void()>& then);

    std::string userID;
    std::string code_;
    griya::store::GiftDecision decision_;
    std::future<engine::Result<std::optional<engine::platform::GiftCodeRow>>> reading_;
    std::future<engine::Result<engine::platform::CodeUse>> using_;
};
