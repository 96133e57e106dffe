/*
 * Connects the core library to this game's state at start-up and sends popups through one
 * function. FillCoreHooks plugs in mission progress, money rewards, the player's name and the
 * money text. The two ready-made popups build a PopupDef and hand it to ShowPopup, which tries the
 * installed presenter, then the menu manager, and at last logs the text and runs the close or
 * cancel callback.
 */
#include "state/startup/CoreHooks.h"

#include <memory>

#include "core/core/InGameCurrencyExtension.h"
#include "core/core/Instance.h"
#include "core/cutscenes/CutsceneManager.h"
#include "core/dialogue/DialogueManager.h"
#include "core/missions/MissionManager.h"
#include "core/ui/MenuManager.h"
#include "core/ui/PopupMenuType.h"
#include "engine/base/Log.h"
#include "engine/base/PerRun.h"
#include "state/currency/Income.h"
#include "state/currency/Money.h"
#include "state/data/UserData.h"
#include "state/startup/MissionProgress.h"

namespace griya::state {

using Solvane::Core::Extensions::InGameCurrencyExtension;

void FillCoreHooks(Solvane::Data::UserData& user) {
    using Solvane::Gameplay::Missions::MissionManager;
    // Missions: progress from what the storage holds, and money rewards into the wallet.
    static engine::PerRun<engine::ListenerId> progressListener;
    // The listener id outlives this call, so filling the hooks again in the same run replaces the
    // listener instead of counting progress twice.
    MissionManager::OnDetectMissionProgress.Remove(progressListener);
    progressListener = MissionManager::OnDetectMissionProgress.Add(
        [](Solvane::Data::MissionDataInfo& mission) { CountStorageProgress(mission); });
    MissionManager::AddMoney = [](int32_t n) {
        // A negative reward is a loss: -500 becomes LoseMoney(500). Widening before the negation
        // matters for the smallest int32_t, whose positive value does not fit in 32 bits.
        if (n >= 0) griya::state::EarnMoney(n);
        else griya::state::LoseMoney(-static_cast<int64_t>(n));
    };
    // The player's name in dialogues (when the scene has them) and in cutscenes.
    user.OnPlayerNameChanged.Add([](const std::string& name) { SetDialoguePlayerName(name); });
    Solvane::Gameplay::Cutscenes::CutsceneManager::PlayerName = [] {
        using Solvane::Data::UserData;
        // Looked up at each call, so the hook keeps no pointer to the record; without a record the
        // name is empty.
        UserData* u = Instance::Find<UserData>();
        return u ? u->PlayerName : std::string();
    };
    // Money text: "750.000  ZR", short forms "750k", "1,5jt", "2M".
    InGameCurrencyExtension::SetMoneyIdentifier(" ZR");
    InGameCurrencyExtension::SetMoneyIdentifierPosition(false);
    InGameCurrencyExtension::SetNumberNameIdentifier("k", "jt", "M");
}

void SetDialoguePlayerName(const std::string& name) {
    using Solvane::Gameplay::Dialogue::DialogueManager;
    // A scene without dialogues ignores the name; GameInit::GameStartInit sends it again when the
    // game scene starts.
    if (!Instance::Has<DialogueManager>()) return;
    if (auto* dialogue = Instance::Get<DialogueManager>()) dialogue->PlayerName = name;
}

std::function<void(const Solvane::UI::PopupDef&)>& PopupPresenter() {
    // Handed out by reference, so assigning to it installs a presenter; while it is empty,
    // ShowPopup goes on to the menu manager.
    static engine::PerRunHook<void(const Solvane::UI::PopupDef&)> presenter;
    return *presenter;
}

void ShowPopup(const Solvane::UI::PopupDef& request) {
    if (auto& p = PopupPresenter()) {
        p(request);
        return;
    }
    using Solvane::UI::MenuManager;
    if (MenuManager::Main()) {
        Solvane::UI::PopupDef shown = request;
        if (shown.type == Solvane::UI::PopupMenuType::Text && (request.onConfirm || request.onCancel))
            shown.type = Solvane::UI::PopupMenuType::TextButton;
        // A false result falls through to the log below, so the request is still answered.
        if (MenuManager::Popup(shown)) return;
    }
    // No popup service in this scene (scene 0 has none): the message still reaches the log,
    // and the popup counts as closed (or cancelled) so start-up does not wait for a click
    // that cannot come.
    engine::Log::Warning(request.title + ": " + request.text);
    // onConfirm is not run here: for the failed sign-in popup that would be a retry, which could
    // fail and come straight back.
    if (request.onClosed) request.onClosed();
    else if (request.onCancel) request.onCancel();
}

void ShowConnectionFailedPopup(std::function<void()> confirmed) {
    Solvane::UI::PopupDef r;
    r.title = "Gagal Terhubung";
    r.text =
        "Gagal menghubungkan ke google play, data kamu berpotensi hilang, harap login ulang di menu pengaturan dan "
        "pastikan koneksi internet kamu lancar";
    r.confirmText = "Oke";
    // Confirming and closing share one action, and a popup may report both. The flag is shared
    // because each copy of the lambda must see the same value.
    auto once = std::make_shared<bool>(false);
    auto fire = [once, confirmed] {
        if (*once) return;
        *once = true;
        if (confirmed) confirmed();
    };
    r.onConfirm = fire;
    r.onClosed = fire;
    ShowPopup(r);
}

void ShowSignInFailedPopup(std::function<void()> retry, std::function<void()> cancel) {
    Solvane::UI::PopupDef r;
    r.title = "Gagal";
    r.text = "Gagal terhubung ke google play games";
    r.confirmText = "Ulangi";
    r.cancelText = "Batal";
    r.onConfirm = std::move(retry);
    r.onCancel = std::move(cancel);
    ShowPopup(r);
}

}  // namespace griya::state
