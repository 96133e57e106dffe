/*
 * Runs a collecting event: a style is begun, its pickables are placed, and the run ends when
 * enough are picked or its timer is up. StartRandom and StartEvent lead to Begin, which schedules
 * SetUp one step later; EndEvent likewise schedules CloseStep, which restores the scene and shows
 * the outcome. Active, setUpPending_ and closing_ keep these delayed steps apart. CurrentStyle
 * points into Styles, so that list must not be resized or reordered during a run.
 */
#include "story/horror/HorrorEvent.h"

#include <algorithm>
#include <set>

#include "core/core/Delay.h"
#include "core/core/InGameCurrencyExtension.h"
#include "core/core/Instance.h"
#include "core/ui/MenuManager.h"
#include "engine/base/Frame.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "state/currency/Income.h"
#include "state/storage/Inventory.h"
#include "story/horror/HorrorEventUI.h"
#include "tenants/npc/Tenant.h"
#include "tenants/spawn/SpawnerTenantManager.h"
#include "world/clock/DayNightSystem.h"
#include "world/pickables/HorrorPickable.h"
#include "world/player/PlayerController.h"

GRIYA_COMPONENT(HorrorEvent);

using Solvane::UI::MenuManager;
using Solvane::UI::PopupDef;
using Solvane::UI::PopupMenuType;

HorrorEvent* HorrorEvent::Main() { return Instance::Find<HorrorEvent>(); }

void HorrorEvent::Awake() { Instance::Set(this); }

// Draw01, when set, replaces the random source; the callers scale the result as a number from 0 to
// 1.
float HorrorEvent::Draw() { return Draw01 ? Draw01() : engine::Random::Value(); }

void HorrorEvent::StartRandom() {
    if (Styles.empty()) {
        engine::Log::Error("HorrorEvent: no style to start");
        return;
    }
    // With 3 styles a draw of 0.5 gives 1.5, cut to index 1; a draw of 1.0 would give 3 and is
    // held at 2.
    const int at =
        std::min(static_cast<int>(Draw() * static_cast<float>(Styles.size())), static_cast<int>(Styles.size()) - 1);
    Begin(Styles[static_cast<size_t>(at)]);
}

void HorrorEvent::StartEvent(const std::string& key) {
    for (auto& style : Styles)
        if (style.key == key) {
            Begin(style);
            return;
        }
    engine::Log::Error("HorrorEvent: no style \"" + key + "\"");
}

void HorrorEvent::Begin(HorrorStyle& style) {
    // CloseStep is still to come and would clear the new run's style, so a start in that gap is
    // refused.
    if (closing_) {
        engine::Log::Warning("HorrorEvent: a start while the last run closes is ignored");
        return;
    }
    if (!DayNight) DayNight = ::DayNightSystem::Main();
    if (!Player) Player = PlayerController::Main();
    const bool restart = Active;
    CurrentStyle = &style;
    if (DayNight) DayNight->Active = false;
    engine::Ref<HorrorEvent> self(this);
    // Two starts within one step leave two waits: the first to fire sets up the latest style and
    // clears the flag, and the second then does nothing.
    setUpPending_ = true;
    Delay::Wait(
        [self] {
            if (auto* e = self.get(); e && e->setUpPending_) e->SetUp();
        },
        kStepSeconds, this);
    // A restart keeps the spot and view of the first start: the player is held already.
    if (!restart && Player) {
        lastIsFirstPerson = Player->IsFirstPerson;
        if (engine::Transform* body = Player->ActiveBody()) {
            StartPlayerPosition = body->position();
            StartPlayerRotation = body->rotation();
        } else {
            StartPlayerPosition = Player->transform().position();
            StartPlayerRotation = Player->transform().rotation();
        }
    }
    PickedPickables = 0;
    // The countdown runs from here, so the step before SetUp is already taken from it.
    RemainingTime = style.Countdown;
    Active = true;
    if (UI) UI->Show();
}

void HorrorEvent::ClearRun() {
    for (auto& p : ActivePickables)
        if (p) engine::Destroy(&p->gameObject());
    ActivePickables.clear();
    for (auto& [object, wasActive] : disabledObjects)
        if (object) object->SetActive(wasActive);
    disabledObjects.clear();
}

void HorrorEvent::SetUp() {
    setUpPending_ = false;
    HorrorStyle* style = CurrentStyle;
    // The run may have ended during the wait, for instance through a very short countdown.
    if (!style || !Active) return;
    if (DayNight) DayNight->SnapToProfile(style->Profile);
    // On a restart this first puts the hidden objects back; otherwise their hidden state would be
    // remembered as the original one and they would stay off after the run.
    ClearRun();
    for (auto& object : DisabledObjects) {
        if (!object) continue;
        disabledObjects.emplace_back(object, object->activeSelf());
        object->SetActive(false);
    }
    if (Player) {
        // Read again in case the view changed during the wait. On a restart the event itself has
        // already switched the view, so the remembered one is kept.
        if (!holdingPlayer_) lastIsFirstPerson = Player->IsFirstPerson;
        holdingPlayer_ = true;
        // A restart can find the lock still on from the earlier set-up, so it is lifted for the
        // switch and set again after the snap.
        Player->LockPOV = false;
        Player->SwitchPOV(false);
        Player->Snap(StartPlayerPosition, StartPlayerRotation);
        Player->LockPOV = true;
    }
    if (style->HideTenants) ToggleTenantVisual(false);
    style->OnActivated.Invoke("HorrorEvent " + style->key);
    Place(*style);
}

void HorrorEvent::Place(HorrorStyle& style) {
    engine::Transform* points = style.SpawnPoints.get();
    const int children = points ? points->childCount() : 0;
    // Each point takes one copy, so 10 wanted on 6 points places 6, and without SpawnPoints none.
    // This bound also guarantees that the search for a free point below ends.
    const int n = std::min(style.SpawnCount, children);
    std::set<int> drawn;
    engine::Ref<HorrorEvent> self(this);
    for (int i = 0; i < n; ++i) {
        int at = std::min(static_cast<int>(Draw() * static_cast<float>(children)), children - 1);
        // Drawn again while taken; a source that keeps repeating itself gets the next free point.
        for (int tries = 0; drawn.count(at) && tries < 64; ++tries)
            at = std::min(static_cast<int>(Draw() * static_cast<float>(children)), children - 1);
        while (drawn.count(at)) at = (at + 1) % children;
        drawn.insert(at);
        engine::GameObject* copy = engine::content::Instantiate(style.Pickable, points->GetChild(at));
        if (!copy) {
            engine::Log::Error("HorrorEvent: style \"" + style.key + "\" has no collectible to place");
            return;
        }
        // Reset so that the copy sits exactly on its point, whatever offset the source object
        // carries.
        copy->transform().SetLocalPosition(engine::Vec3(0.0f));
        copy->transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
        copy->transform().SetLocalScale(engine::Vec3(1.0f));
        auto* pickable = copy->GetComponentInChildren<HorrorPickable>(true);
        if (!pickable) continue;
        ActivePickables.emplace_back(pickable);
        pickable->OnPickedUp.Add(this, [self](HorrorPickable& p) {
            if (auto* e = self.get()) e->OnPickablePicked(p);
        });
    }
}

void HorrorEvent::ToggleTenantVisual(bool showVisual) {
    // The spawner's flag is the opposite of showVisual. Tenants already present are switched one
    // by one below, looking at the direct children of TenantParent only.
    if (TenantSpawner) TenantSpawner->DisableAllTenantVisuals = !showVisual;
    if (!TenantParent) return;
    for (int i = 0; i < TenantParent->childCount(); ++i)
        if (auto* tenant = TenantParent->GetChild(i)->gameObject().GetComponent<Tenant>())
            tenant->ToggleVisual(showVisual);
}

void HorrorEvent::Update() {
    if (!Active || !CurrentStyle || !CurrentStyle->UseTimer) return;
    RemainingTime -= engine::Time::deltaTime;
    if (RemainingTime <= 0.0f) {
        RemainingTime = 0.0f;
        engine::Log::Info("You run out of time, you lose the reward");
        EndEvent();
    }
}

void HorrorEvent::OnPickablePicked(HorrorPickable&) {
    ++PickedPickables;
    if (UI) UI->UpdateCounters();
    // Picks beyond the target are still counted, but EndEvent returns at once when the run is no
    // longer active.
    if (CurrentStyle && PickedPickables >= CurrentStyle->TargetPickupCount) EndEvent();
}

void HorrorEvent::EndEvent() {
    // The timer and the last pick-up can both lead here; clearing Active lets only the first of
    // them schedule the close.
    if (!Active) return;
    Active = false;
    closing_ = true;
    if (UI) UI->Close();
    engine::Ref<HorrorEvent> self(this);
    Delay::Wait(
        [self] {
            if (auto* e = self.get()) e->CloseStep();
        },
        kStepSeconds, this);
}

void HorrorEvent::CloseStep() {
    closing_ = false;
    setUpPending_ = false;
    HorrorStyle* style = CurrentStyle;
    for (auto& p : ActivePickables)
        if (p) engine::Destroy(&p->gameObject());
    ActivePickables.clear();
    for (auto& [object, wasActive] : disabledObjects)
        if (object) object->SetActive(wasActive);
    disabledObjects.clear();
    if (Player) {
        Player->LockPOV = false;
        Player->SwitchPOV(lastIsFirstPerson);
    }
    holdingPlayer_ = false;
    if (DayNight) {
        DayNight->SnapToCurrentProfile();
        DayNight->Active = true;
    }
    if (Player) Player->Snap(StartPlayerPosition, StartPlayerRotation);
    if (style) {
        if (style->HideTenants) ToggleTenantVisual(true);
        style->OnDeactivated.Invoke("HorrorEvent " + style->key);
    }
    // Outcome reads CurrentStyle and PickedPickables, so both are cleared only after it. A pick-up
    // reported during the wait before this step still counts towards the target.
    Outcome();
    CurrentStyle = nullptr;
    PickedPickables = 0;
}

void HorrorEvent::Outcome() {
    HorrorStyle* style = CurrentStyle;
    if (!style) return;
    PopupDef d;
    d.confirmText = "Oke";
    d.cancelText = "Batal";
    d.showCloseButton = false;
    if (PickedPickables < style->TargetPickupCount) {
        d.type = PopupMenuType::TextButton;
        d.title = kFailTitle;
        std::string text = kFailText;
        // kFailText must contain "{0}": without it find returns npos and replace throws.
        text.replace(text.find("{0}"), 3, std::to_string(style->TargetPickupCount));
        d.text = text;
        d.onConfirm = [] {};
        MenuManager::Popup(d);
        return;
    }
    const float r = Draw();
    // With RewardMoneyChance at 30 a draw of 0.5 gives money and 0.2 an item; an empty item list
    // always means money.
    const bool money = r > style->RewardMoneyChance / 100.0f || style->RewardItems.empty();
    const int32_t lo = style->RewardMoneyAmount.Min;
    // Max is exclusive: for 100 to 200 a draw of 0.5 gives 150, and 1.0 is held at 199; equal
    // bounds of 50 give 50. The amount is drawn even when an item is won, which matters to a
    // scripted Draw01.
    const int32_t hi = std::max(lo + 1, style->RewardMoneyAmount.Max);
    const int32_t amount = std::min(hi - 1, lo + static_cast<int32_t>(Draw() * static_cast<float>(hi - lo)));
    d.type = PopupMenuType::IconButton;
    d.title = kWinTitle;
    if (money) {
        d.icon = MoneyIcon;
        d.text = "Kamu mendapatkan  " +
                 Solvane::Core::Extensions::InGameCurrencyExtension::ToMoney(static_cast<int64_t>(amount)) + "!!";
        // Paid on confirming, when CloseStep may already have cleared the style, so the amount is
        // captured by value.
        d.onConfirm = [amount] { griya::state::EarnMoney(amount); };
    } else {
        const size_t count = style->RewardItems.size();
        const size_t at = std::min(count - 1, static_cast<size_t>(Draw() * static_cast<float>(count)));
        const InventoryItem* item = style->RewardItems[at].get();
        if (!item) {
            engine::Log::Error("HorrorEvent: style \"" + style->key + "\" has a reward item that is not defined");
            return;
        }
        d.icon = item->Icon;
        d.text = "Kamu mendapatkan " + item->Name;
        // The item is captured as a raw pointer, so its definition must outlive the popup.
        d.onConfirm = [item] { Inventory::Add(*item, 1, nullptr); };
    }
    MenuManager::Popup(d);
}
