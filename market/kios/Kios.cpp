/*
 * Runs one shop space on top of its entry in the market record: Data is the lasting state, and the
 * model, the for-rent marker and the rubbish pieces are built to match it. Unlock binds the entry
 * and rebuilds the scene from it; AssignKiosInfo and AssignKiosRentData start a rent, Update
 * counts it down, and EndRent clears it and leaves rubbish. Each piece reports back through
 * OnTrashCleanedUp until the kiosk is clean. Purchase runs beside this, limited by a counter that
 * Update resets. Rezar has to be set before Unlock, because without it no brand is found.
 */
#include "market/kios/Kios.h"

#include <cmath>

#include "core/core/SolvaneTransformExtension.h"
#include "core/data/GameData.h"
#include "engine/base/Frame.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/PrefabLibrary.h"
#include "market/building/PasarBuilding.h"
#include "state/currency/Income.h"
#include "state/currency/Money.h"
#include "state/items/VisualItem.h"

GRIYA_COMPONENT(Kios);
GRIYA_COMPONENT(Bioskop);

namespace {
engine::GameObject* ChildObject(engine::Transform* t, int index) {
    if (!t || index >= t->childCount()) return nullptr;
    return &t->GetChild(index)->gameObject();
}
// Resets the local pose, so the offset, turn and scale of the template's own root are dropped and
// the copy takes the anchor's.
void Place(engine::GameObject* copy, engine::Transform& parent) {
    if (!copy) return;
    copy->transform().SetParent(&parent, false);
    copy->transform().SetLocalPosition({0, 0, 0});
    copy->transform().SetLocalRotation(engine::math::Identity());
    copy->transform().SetLocalScale({1, 1, 1});
}
// The rubbish key a template's piece carries, read from the template's document without
// building it (the piece's default when the document does not set one; empty: no piece).
std::string TemplateKey(const engine::content::Prefab& prefab) {
    const auto* doc = prefab.document();
    if (!doc || !doc->root.contains("components")) return {};
    for (const auto& c : doc->root["components"]) {
        if (!c.is_object() || c.value("type", std::string{}) != "KiosTrash") continue;
        if (c.contains("Key") && c["Key"].is_string()) return c["Key"].get<std::string>();
        return KiosTrash::kDefaultKey;
    }
    return {};
}
}  // namespace

engine::GameObject* Kios::LockedLook() const { return ChildObject(&ChildObject(&transform(), 0)->transform(), 0); }
engine::GameObject* Kios::OpenedLook() const {
    auto* holder = ChildObject(&transform(), 0);
    return holder ? ChildObject(&holder->transform(), 1) : nullptr;
}
engine::Transform* Kios::ModelAnchor() const {
    auto* opened = OpenedLook();
    auto* anchor = opened ? ChildObject(&opened->transform(), 1) : nullptr;
    return anchor ? &anchor->transform() : nullptr;
}
engine::GameObject* Kios::ForRentMarker() const { return ChildObject(&transform(), 1); }

// Listeners start from the free state; Unlock later sends the real one.
void Kios::Awake() { OnAssignedStateChanged.Invoke(false); }

void Kios::ShowForRent(bool shown) {
    if (auto* m = ForRentMarker()) m->SetActive(shown);
}

void Kios::SaveRecord() {
    if (Rezar) Rezar->Save();
}

// Looked up again on each call, so the key in the record decides whether the kiosk counts as
// rented.
const KiosInfo* Kios::GetKiosInfo() const {
    if (!Data || Data->AssignedKiosKey.empty() || !Rezar) return nullptr;
    return Rezar->FindKiosInfo(Data->AssignedKiosKey);
}

bool Kios::CustomerCanPurchase() const {
    const KiosInfo* info = GetKiosInfo();
    return Unlocked() && info && CustomerPurchased < info->MaxCustomerPer30Min;
}

engine::Transform* Kios::TestGetCashierTransform() const {
    auto* first = ChildObject(&transform(), 0);
    if (!first) return nullptr;
    auto* model = first->GetComponentInChildren<KiosModel>(true);
    return model ? model->CashierPosition.get() : nullptr;
}

engine::Transform* Kios::Cashier_Position() const { return Occupied() ? TestGetCashierTransform() : nullptr; }

void Kios::Track(KiosTrash& trash) {
    trash.OnCleanedUp.Add(this, [this](KiosTrash* t) { OnTrashCleanedUp(t); });
    Trashes.emplace_back(&trash);
}

void Kios::Unlock(PasarKiosData* data) {
    Data = data;
    if (auto* l = LockedLook()) l->SetActive(false);
    if (auto* o = OpenedLook()) o->SetActive(true);
    // Set before the brand is assigned, as AssignKiosInfo hides the marker again for a rented
    // kiosk.
    ShowForRent(data && data->Trashes.empty());
    if (!data) return;
    if (!data->AssignedKiosKey.empty()) {
        if (const KiosInfo* info = Rezar ? Rezar->FindKiosInfo(data->AssignedKiosKey) : nullptr) AssignKiosInfo(*info);
    }
    if (auto* parent = TrashParent.get()) {
        for (const auto& entry : data->Trashes) {
            const engine::content::Prefab* found = nullptr;
            for (const auto& t : TrashTemplates)
                if (TemplateKey(t) == entry.TrashKey) {
                    found = &t;
                    break;
                }
            if (!found) continue;  // kept in the record, not shown
            auto* copy = engine::content::Instantiate(*found, parent);
            if (!copy) continue;
            copy->transform().SetLocalPosition({entry.LocalPosition.x, entry.LocalPosition.y, entry.LocalPosition.z});
            copy->transform().SetLocalEulerAngles({entry.LocalRotation.x, entry.LocalRotation.y, entry.LocalRotation.z});
            if (auto* piece = copy->GetComponent<KiosTrash>()) Track(*piece);
        }
    }
    OnAssignedStateChanged.Invoke(Occupied());
}

// Changes the record without saving it; AssignKiosRentData saves, so calling it afterwards stores
// brand and terms together.
void Kios::AssignKiosInfo(const KiosInfo& kiosInfo) {
    if (!Data) return;
    CustomerPurchaseResetTime = kSalesWindow;
    Data->AssignedKiosKey = kiosInfo.Key;
    if (auto* anchor = ModelAnchor()) {
        SolvaneTransformExtension::ClearChild(*anchor);
        if (kiosInfo.Model.valid()) Place(engine::content::Instantiate(kiosInfo.Model, anchor), *anchor);
    }
    ShowForRent(false);
    if (Rezar) Rezar->UpdateKiosAssigned();  // the shoppers read it at once
    OnKiosInfoAssigned.Invoke();
    OnAssignedStateChanged.Invoke(Occupied());
}

void Kios::AssignKiosRentData(const PasarKiosRentData& rentData) {
    if (!Data) return;
    CustomerPurchaseResetTime = kSalesWindow;
    Data->RentData = rentData;
    SaveRecord();
}

void Kios::Update() {
    if (!Unlocked() || !Occupied() || !Rezar || !Rezar->HasWorldClock()) return;
    const float dt = engine::Time::deltaTime;
    auto& rent = Data->RentData;
    if (rent.RemainingRentTime > 0.0f) {
        const float hourly = Rezar->HourlySpeed();
        // Frame seconds / seconds per game hour / 24 gives game days: at an hourly speed of 60,
        // one day of rent lasts 60 * 24 = 1,440 s. A speed of 0 or less halts the countdown.
        if (hourly > 0.0f) rent.RemainingRentTime -= dt / hourly / 24.0f;
        if (rent.RemainingRentTime <= 0.0f) {
            Solvane::Data::GameData::SaveGroup group;  // the rent's money and its end
            // Paid before EndRent, which resets the record that rent refers to; afterwards
            // RentPrice would read 0.
            griya::state::EarnMoney(rent.RentPrice);
            if (auto* fx = RentPaidFX.get()) fx->SetActive(true);
            engine::Log::Info("Rent paid at " + Address + ": " + std::to_string(rent.RentPrice));
            EndRent();
            return;
        }
    }
    CustomerPurchaseResetTime -= dt;
    // The window runs only while the kiosk is rented and restarts at the full 1,800 s; time
    // overshot by the last frame is dropped.
    if (CustomerPurchaseResetTime <= 0.0f) {
        CustomerPurchased = 0;
        CustomerPurchaseResetTime = kSalesWindow;
    }
}

// The brand goes first, so that RemoveKiosRentInfo announces the kiosk as free and
// UpdateKiosAssigned finds it so. RemoveKiosInfo may show the for-rent marker for a moment;
// SpawnTrashes then sets it by the new rubbish. The rent-ended events come last, when the record
// is complete and saved.
void Kios::EndRent() {
    if (!Unlocked()) return;
    RemoveKiosInfo();
    RemoveKiosRentInfo();
    if (Rezar) Rezar->UpdateKiosAssigned();
    SpawnTrashes();
    SaveRecord();
    OnRentEnded.Invoke();
    if (Rezar) Rezar->OnKiosRentEnded.Invoke(this);
}

void Kios::RemoveKiosInfo() {
    if (!Unlocked()) return;
    Data->AssignedKiosKey.clear();
    if (auto* anchor = ModelAnchor()) SolvaneTransformExtension::ClearChild(*anchor);
    if (Data->Trashes.empty()) ShowForRent(true);
    SaveRecord();
}

void Kios::RemoveKiosRentInfo() {
    if (!Unlocked()) return;
    // The default remaining time is 0, so Update cannot pay the same rent twice.
    Data->RentData = PasarKiosRentData{};
    SaveRecord();
    OnAssignedStateChanged.Invoke(Occupied());
}

void Kios::SpawnTrashes() {
    if (!Data) return;
    auto* parent = TrashParent.get();
    if (parent) SolvaneTransformExtension::ClearChild(*parent);
    Trashes.clear();
    Data->Trashes.clear();
    // Without a parent or a group template the record stays empty, and the kiosk is up for rent at
    // once.
    if (parent && !TrashGroupTemplates.empty()) {
        const auto& group = TrashGroupTemplates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(TrashGroupTemplates.size())))];
        if (auto* heap = engine::content::Instantiate(group, parent)) {
            for (auto* child : heap->transform().children()) {
                auto* piece = child->gameObject().GetComponent<KiosTrash>();
                if (!piece) continue;
                Track(*piece);
                auto p = child->localPosition();
                auto e = child->localEulerAngles();
                PasarKiosTrashData d;
                d.TrashKey = piece->Key;
                // This pose is local to the heap, while Unlock applies it under TrashParent, so a
                // group template's root needs to sit at the parent's origin, unturned and
                // unscaled, for the pieces to return to the same place.
                d.LocalPosition = {p.x, p.y, p.z};
                d.LocalRotation = {e.x, e.y, e.z};
                Data->Trashes.push_back(d);
            }
        }
    }
    ShowForRent(Data->Trashes.empty());
    OnDirtinessChanged.Invoke();
}

// Needs Data to be set. Entries carry no link to their piece, so the list is written anew from the
// living pieces.
void Kios::RebuildTrashData() {
    Data->Trashes.clear();
    for (const auto& ref : Trashes) {
        auto* piece = ref.get();
        if (!piece) continue;
        auto p = piece->transform().localPosition();
        auto e = piece->transform().localEulerAngles();
        PasarKiosTrashData d;
        d.TrashKey = piece->Key;
        d.LocalPosition = {p.x, p.y, p.z};
        d.LocalRotation = {e.x, e.y, e.z};
        Data->Trashes.push_back(d);
    }
}

void Kios::OnTrashCleanedUp(KiosTrash* trash) {
    // The cleaned piece leaves the list before the rebuild, or it would be written back to the
    // record while its object still exists. Refs to pieces already gone are swept out with it.
    std::erase_if(Trashes, [trash](const engine::Ref<KiosTrash>& r) { return r.get() == trash || !r.get(); });
    if (!Data) return;
    RebuildTrashData();
    SaveRecord();
    if (Trashes.empty()) ShowForRent(true);
    OnDirtinessChanged.Invoke();
}

void Kios::Purchase() {
    const KiosInfo* info = GetKiosInfo();
    if (!Unlocked() || !info) return;
    // The same limit as in CustomerCanPurchase: with a maximum of 3, the fourth sale in a window
    // is refused here and earns nothing.
    if (CustomerPurchased >= info->MaxCustomerPer30Min) {
        engine::Log::Error("Cant complete another purchase at " + info->Name + " (" + Address +
                           "), the kios has reached max customer limit per 30 minute.");
        return;
    }
    const int income = engine::Random::Range(info->IncomeRange.x, info->IncomeRange.y);
    // Only this tax reaches the player, not the income itself. It is rounded up: 10 percent of
    // 1,234 is 123.4, so 124 is paid.
    const int tax = static_cast<int>(std::ceil(Data->RentData.SellTax * static_cast<float>(income) / 100.0f));
    Solvane::Data::GameData::SaveGroup group;  // the tax's money and its total
    Data->RentData.AccumulatedTax += tax;
    griya::state::EarnMoney(tax);
    OnAccumulatedTaxChanged.Invoke(Data->RentData.AccumulatedTax);
    SaveRecord();
    ++CustomerPurchased;
}

void Kios::SetHangingDecoration(const HangingDecorationSkin* hangingDecoration) {
    if (!Occupied()) return;
    auto* anchor = ModelAnchor();
    if (!anchor || anchor->childCount() == 0) return;
    engine::Transform* model = nullptr;
    // A model just cleared can remain as a child until its destruction takes effect, so the first
    // child not marked for it is the current model.
    for (auto* c : anchor->children())
        if (!c->gameObject().IsDestroyPending()) {
            model = c;
            break;
        }
    if (!model) return;
    engine::Transform* decorations = nullptr;
    for (auto* c : model->children())
        if (c->gameObject().name == "Decorations") {
            decorations = c;
            break;
        }
    if (!decorations) return;
    // A null decoration, or one without a visual, only empties the slots.
    for (auto* slot : decorations->children()) {
        SolvaneTransformExtension::ClearChild(*slot);
        if (hangingDecoration && hangingDecoration->Visual.valid())
            Place(engine::content::Instantiate(hangingDecoration->Visual, slot), *slot);
    }
}
