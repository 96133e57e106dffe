/*
 * Runs the counting desk: a left click becomes a ray into the scene, the ray clicks button
 * components, and their action strings lead to AddCount, MinCount or Enter. Enter judges the
 * counts through the laundry menu and starts a timed result screen. Update finishes the job when
 * that time runs out, so the tenant is accepted and pays at the end of printing, not on the press.
 * Cooldown and screenLeft_ start from the same value, which blocks the buttons while a result
 * shows.
 */
#include "business/laundry/Cashier.h"

#include <algorithm>
#include <cmath>

#include "business/laundry/Laundry.h"
#include "core/core/InGameCurrencyExtension.h"
#include "core/core/Instance.h"
#include "core/data/GameData.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "state/currency/Income.h"
#include "state/currency/Money.h"
#include "tenants/npc/Tenant.h"
#include "tenants/queue/TenantNgantriManager.h"

GRIYA_COMPONENT(CashierButton);
GRIYA_COMPONENT(Cashier);

void Cashier::Awake() {
    if (!Cam) Cam = engine::Camera::main();
    // Four is the fallback because LaundryMenu::CheckLaundryItems rejects a list with fewer than
    // four counts.
    ItemCounts.assign(ItemCounters.empty() ? 4 : ItemCounters.size(), 0);
    for (auto& b : Buttons) {
        if (!b) continue;
        CashierButton* button = b.get();
        button->OnClicked.Add(this, [this, button] {
            if (button->action == "add") AddCount(button->index);
            else if (button->action == "min") MinCount(button->index);
            else if (button->action == "enter") Enter();
        });
    }
    ClearCounts();
    if (RecipeVisual) RecipeVisual->SetActive(false);
    ShowScreen(0);
}

// A menu wired in the scene wins over the registered instance; with neither the result is null,
// which callers have to handle.
LaundryMenu* Cashier::Menu() const {
    if (laundryMenu) return laundryMenu.get();
    return Instance::Has<LaundryMenu>() ? Instance::Get<LaundryMenu>() : nullptr;
}

void Cashier::ShowScreen(int which) {
    screen_ = which;
    // Empty panel refs are looked up again on each call, since the menu may not be registered yet
    // when Awake shows the first screen.
    if (LaundryMenu* menu = Menu()) {
        if (!CounterPanel) CounterPanel = menu->CounterPanel;
        if (!PrintingPanel) PrintingPanel = menu->PrintingPanel;
        if (!ErrorPanel) ErrorPanel = menu->ErrorPanel;
        if (!FullPanel) FullPanel = menu->FullPanel;
    }
    if (CounterPanel) CounterPanel->SetActive(which == 0);
    if (PrintingPanel) PrintingPanel->SetActive(which == 1);
    if (ErrorPanel) ErrorPanel->SetActive(which == 2);
    if (FullPanel) FullPanel->SetActive(which == 3);
}

bool Cashier::IsClickingUI() {
    return engine::ui::EventSystem::Current().IsPointerOverUI(engine::Input::mousePosition());
}

// All hits along the ray are checked, so a collider in front of a button does not block it, but
// one click can also press two buttons that lie behind each other.
void Cashier::ClickAlongRay(engine::Vec3 origin, engine::Vec3 direction) {
    const auto hits = engine::Physics::RaycastAll(origin, direction, kRayLength, engine::Physics::AllLayers,
                                                  engine::Physics::QTI::Ignore);
    for (const auto& hit : hits) {
        if (!hit.collider) continue;
        for (auto& b : Buttons)
            if (b && &b->gameObject() == &hit.collider->gameObject()) b->Click();
    }
}

void Cashier::Update() {
    if (!Active) return;
    const float dt = engine::Time::deltaTime;
    if (Cooldown > 0.0f) Cooldown -= dt;
    if (screenLeft_ > 0.0f) {
        screenLeft_ -= dt;
        if (screenLeft_ <= 0.0f) {
            screenLeft_ = 0.0f;
            // ShowScreen overwrites screen_, so the ended screen is kept to tell a printed receipt
            // from an error or full screen.
            const int was = screen_;
            ShowScreen(0);
            if (was == 1) {
                OnEnterClicked.Invoke(true);
                if (RecipeVisual) RecipeVisual->SetActive(false);
                if (CashFX) CashFX->SetActive(true);
                // The receipt is for the tenant who stood in front when enter was pressed.
                LaundryMenu* menu = Menu();
                Tenant* front = menu ? menu->GetTenantAntrianPertama() : nullptr;
                // The tenant's payment for his wash: the money and what accepting him changed
                // are stored together.
                Solvane::Data::GameData::SaveGroup group;
                // AcceptTenant reserves a machine, so it runs only once the front tenant is
                // confirmed as the receipt's owner. The total is tested last, so a wash that costs
                // 0 is still accepted, just without a payment.
                if (menu && front && front == receiptFor_.get() && menu->AcceptTenant() && receiptTotal_ > 0)
                    griya::state::EarnMoney(receiptTotal_);
                receiptFor_ = nullptr;
                receiptTotal_ = 0;
                ClearCounts();
            }
        }
    }
    if (!engine::Input::GetMouseButtonDown(engine::MouseButton::Left) || IsClickingUI() || !Cam) return;
    const int w = std::max(1, engine::Input::screenWidth()), h = std::max(1, engine::Input::screenHeight());
    const engine::Vec2 p = engine::Input::mousePosition();
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    // Half the view height at distance 1. With a 60 degree field of view t is about 0.577; on a
    // 1920 by 1080 screen the centre gives (0, 0, 1) and the right edge x = 1 * 0.577 * 1.778,
    // about 1.03.
    const float t = std::tan(Cam->fieldOfView * engine::math::Deg2Rad * 0.5f);
    const engine::Vec3 local((p.x / w * 2.0f - 1.0f) * t * aspect, (p.y / h * 2.0f - 1.0f) * t, 1.0f);
    const engine::Vec3 dir = engine::math::Normalized(Cam->transform().rotation() * local);
    ClickAlongRay(Cam->transform().position(), dir);
}

// A count already at kMaxCount stays there, yet the event and the price update still run.
void Cashier::AddCount(int i) {
    if (Cooldown > 0.0f || i < 0 || i >= static_cast<int>(ItemCounts.size())) return;
    ItemCounts[i] = std::clamp(ItemCounts[i] + 1, 0, kMaxCount);
    if (i < static_cast<int>(ItemCounters.size()) && ItemCounters[i]) ItemCounters[i]->text = std::to_string(ItemCounts[i]);
    OnItemCountUpdated.Invoke(i, ItemCounts[i]);
    UpdateTotalPrice();
}

void Cashier::MinCount(int i) {
    if (Cooldown > 0.0f || i < 0 || i >= static_cast<int>(ItemCounts.size())) return;
    ItemCounts[i] = std::clamp(ItemCounts[i] - 1, 0, kMaxCount);
    if (i < static_cast<int>(ItemCounters.size()) && ItemCounters[i]) ItemCounters[i]->text = std::to_string(ItemCounts[i]);
    OnItemCountUpdated.Invoke(i, ItemCounts[i]);
    UpdateTotalPrice();
}

// Counts and prices pair up by index, and a count without a price adds nothing: counts 2, 1, 3
// with prices 10, 20 give 2 * 10 + 1 * 20 = 40.
int Cashier::TotalPrice() const {
    int total = 0;
    for (size_t i = 0; i < ItemCounts.size() && i < ObjectPrices.size(); ++i) total += ItemCounts[i] * ObjectPrices[i];
    return total;
}

void Cashier::UpdateTotalPrice() {
    if (!TotalPriceCounter)
        if (LaundryMenu* menu = Menu()) TotalPriceCounter = menu->TotalPriceCounter;
    if (TotalPriceCounter)
        TotalPriceCounter->text = Solvane::Core::Extensions::InGameCurrencyExtension::ToMoney(static_cast<int32_t>(TotalPrice()));
}

void Cashier::ClearCounts() {
    for (size_t i = 0; i < ItemCounts.size(); ++i) {
        ItemCounts[i] = 0;
        if (i < ItemCounters.size() && ItemCounters[i]) ItemCounters[i]->text = "0";
        OnItemCountUpdated.Invoke(static_cast<int>(i), 0);
    }
    UpdateTotalPrice();
}

bool Cashier::IsLaundryFull() const {
    LaundryMenu* menu = Menu();
    return !menu || !menu->CheckIsMesinAvailable();
}

// False means either a wrong count or no free machine, so Enter asks IsLaundryFull again to pick
// the screen.
bool Cashier::IsItemCountsCorrect() const {
    if (IsLaundryFull()) return false;
    engine::Log::Info("Please specify wether the item count is correct or not based on npc's request");
    return Menu()->CheckLaundryItems(ItemCounts);
}

void Cashier::Enter() {
    if (Cooldown > 0.0f) return;
    LaundryMenu* menu = Menu();
    Tenant* front = menu ? menu->GetTenantAntrianPertama() : nullptr;
    if (!front) return;
    // The count is judged against the request of the tenant standing at the counter.
    TenantNgantriManager* line = menu->Line();
    // The menu copies the request in its own Update, so right after the queue moves its copy may
    // still belong to the previous tenant; presses are ignored until both agree.
    if (!line || !line->isAntrianSudahDiPosisiAntri || menu->currentTenant.get() != front) return;
    if (IsItemCountsCorrect()) {
        if (RecipeVisual) RecipeVisual->SetActive(true);
        ShowScreen(1);
        Cooldown = 2.5f;
        screenLeft_ = 2.5f;
        receiptFor_ = front;
        receiptTotal_ = TotalPrice();
        return;
    }
    if (IsLaundryFull()) {
        Cooldown = 2.0f;
        screenLeft_ = 2.0f;
        ShowScreen(3);
        return;
    }
    OnEnterClicked.Invoke(false);
    ClearCounts();
    Cooldown = 2.0f;
    screenLeft_ = 2.0f;
    ShowScreen(2);
}
