/*
 * Adapts the site's rooms and plots to the views tenants use, and wires counters, toilets and
 * saved rents to them. Views are components added to the site objects on first request by RoomOf
 * and PlotOf; they forward each question to the real object and keep no copy of its state. Awake
 * files the site and installs the spawn hook, Start links plots and rooms at once, and the
 * counters get their records later, when the manager's data exists. From then on, skin and opening
 * changes at a counter save the site.
 */
#include "tenants/sitelink/SiteTenantLink.h"

#include "core/core/Instance.h"
#include "engine/base/GameObject.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/PrefabLibrary.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BoxCollider.h"
#include "site/kavling/Kavling.h"
#include "site/kavling/KavlingManager.h"
#include "site/kost/KamarKost.h"
#include "engine/base/Log.h"
#include "tenants/counter/Loket.h"
#include "tenants/counter/LoketSkinController.h"
#include "tenants/npc/Tenant.h"
#include "tenants/queue/TenantNgantriManager.h"
#include "tenants/shared/TenantRegistries.h"

GRIYA_COMPONENT(SiteTenantLink);

// ---- room ----

engine::Transform* KamarKostTenantRoom::InnerPoint() const { return kost ? kost->InnerPoint.get() : nullptr; }
engine::Transform* KamarKostTenantRoom::OuterPoint() const { return kost ? kost->OuterPoint.get() : nullptr; }
engine::Transform* KamarKostTenantRoom::TenantSpawnPoint() const { return kost ? kost->TenantSpawnPoint.get() : nullptr; }

// When the result is false, out is left untouched, so callers must check it before using the
// bounds.
bool KamarKostTenantRoom::InnerArea(engine::Bounds& out) const {
    if (!kost || !kost->InnerArea) return false;
    out = kost->InnerArea->bounds();
    return true;
}

// The room's own toilet counts only if its object carries a queue line; otherwise the plot's
// fallback is used, which may itself be null.
TenantNgantriManager* KamarKostTenantRoom::Toilet() const {
    if (kost && kost->Toilet)
        if (auto* line = kost->Toilet->GetComponent<TenantNgantriManager>()) return line;
    return fallbackToilet.get();
}

// PlotOf may add the view component to the plot, so even this const getter can change the scene on
// its first call.
TenantPlot* KamarKostTenantRoom::Kavling() const {
    return kost && kost->Kavling ? SiteTenantLink::PlotOf(*kost->Kavling) : nullptr;
}

// Without a room behind the view, the level is 1 while the getters below answer false, 0 or an
// empty string.
int KamarKostTenantRoom::Level() const { return kost ? kost->Level : 1; }
bool KamarKostTenantRoom::Unlocked() const { return kost && kost->Unlocked; }
bool KamarKostTenantRoom::Occupied() const { return kost && kost->Occupied; }
std::string KamarKostTenantRoom::Address() const { return kost ? kost->Address : std::string(); }
int KamarKostTenantRoom::DailyRentPrice() const { return kost ? kost->DailyRentPrice() : 0; }
float KamarKostTenantRoom::Dirtiness() const { return kost ? kost->Dirtiness() : 0.0f; }
std::string KamarKostTenantRoom::DirtiniesString() const { return kost ? kost->DirtiniesString() : std::string(); }
bool KamarKostTenantRoom::IsWaterLeaking() const { return kost && kost->IsWaterLeaking(); }
float KamarKostTenantRoom::GetRentTimeRemaining() const { return kost ? kost->GetRentTimeRemaining() : 0.0f; }

void KamarKostTenantRoom::StartRent(const std::vector<engine::Ref<Tenant>>& tenants, float totalRentTime,
                                    int surchargePercent) {
    if (!kost) return;
    // Destroyed tenants are left out and the order is kept, so a living lead stays first.
    KostTenants party;
    for (const auto& t : tenants)
        if (t) party.emplace_back(t.get());
    kost->StartRent(party, totalRentTime, surchargePercent);
}

// ---- plot ----

std::vector<TenantRoom*> KavlingTenantPlot::Kost() const {
    std::vector<TenantRoom*> out;
    if (!kavling) return out;
    // Empty entries are skipped, so positions can shift: [A, empty, B] comes back as [A, B], with
    // B at 1 instead of 2.
    for (const auto& k : kavling->Kost)
        if (k) out.push_back(SiteTenantLink::RoomOf(*k));
    return out;
}

int KavlingTenantPlot::UnlockedCount() const { return kavling ? kavling->UnlockedCount : 0; }

TenantNgantriManager* KavlingTenantPlot::Warung() const {
    return kavling && kavling->Warung ? kavling->Warung->GetComponent<TenantNgantriManager>() : nullptr;
}

TenantLaundry* KavlingTenantPlot::Laundry() const {
    return kavling && kavling->Laundry ? kavling->Laundry->GetComponent<TenantLaundry>() : nullptr;
}

engine::Transform* KavlingTenantPlot::KickTargetPoint() const { return kavling ? kavling->KickTargetPoint.get() : nullptr; }

// ---- link ----

KamarKostTenantRoom* SiteTenantLink::RoomOf(KamarKost& kost) {
    // An existing view is returned as is, so a room has one view and settings such as
    // fallbackToilet survive later calls.
    if (auto* r = kost.GetComponent<KamarKostTenantRoom>()) return r;
    auto& r = kost.gameObject().AddComponent<KamarKostTenantRoom>();
    // Set right after the component is added, because without it the getters give only their
    // defaults.
    r.kost = &kost;
    return &r;
}

KavlingTenantPlot* SiteTenantLink::PlotOf(::Kavling& kavling) {
    if (auto* p = kavling.GetComponent<KavlingTenantPlot>()) return p;
    auto& p = kavling.gameObject().AddComponent<KavlingTenantPlot>();
    p.kavling = &kavling;
    return &p;
}

void SiteTenantLink::Awake() {
    Instance::Set<TenantSite>(this);
    // Rooms bound with a running rent make their tenants again through this.
    KamarKost::SpawnSavedTenant = [](KamarKost& kost, const engine::content::Prefab& templ,
                                     const TenantData& record) -> IKostTenant* {
        // A room without templates of its own takes the scene's: a special rent comes back special.
        const char* fallback = kost.Rent && kost.Rent->IsTenantSpecial ? "TenantSpecial" : "Tenant";
        engine::content::Prefab use = templ.valid() ? templ : engine::content::PrefabLibrary::Shared().Get(fallback);
        if (!use.valid()) return nullptr;
        engine::Transform* parent = nullptr;
        // Without a manager the parent stays null and the tenant is made without one.
        if (Instance::Has<KavlingManager>())
            if (auto* m = Instance::Get<KavlingManager>()) parent = m->TenantParent.get();
        engine::GameObject* go = engine::content::Instantiate(use, parent);
        if (!go) return nullptr;
        auto* t = go->GetComponent<Tenant>();
        if (!t) return nullptr;
        // The site is set before Init, so the tenant already has it when Init runs.
        if (Instance::Has<TenantSite>()) t->kavlingManager = Instance::Get<TenantSite>();
        t->Init(record, kost.Rent.shared(), RoomOf(kost));
        return t;
    };
}

void SiteTenantLink::Start() {
    // Tenants walk the site: a scene loaded before anything asked for navigation has none yet.
    if (!engine::NavWorld::Current().HasNavMesh()) engine::NavWorld::Current().Bake();
    // LinkAll finds manager_, which the wait below depends on.
    LinkAll();
    // The object and token are passed as parameters, not captured: a coroutine keeps its
    // parameters in its own frame, while captures would die with this temporary lambda at the
    // first suspension. The token ends the wait when this component is destroyed.
    [](SiteTenantLink* self, engine::CancellationToken token) -> engine::Task<bool> {
        co_await engine::WaitUntil([self] { return self->manager_ && self->manager_->Data; }, token);
        self->BindCounters();
        co_return true;
    }(this, destroyCancellationToken())
        .Forget();
}

void SiteTenantLink::OnDestroy() {
    // The rooms of a later scene without tenants keep their rents without tenant objects.
    if (auto* spawn = KamarKost::SpawnSavedTenant.TryGet()) *spawn = nullptr;
}

// Pairs counters and records by index up to the shorter list: with three counters and two records,
// the third counter stays unbound.
void SiteTenantLink::BindCounters() {
    KavlingData* data = manager_ ? manager_->Data : nullptr;
    if (!data) return;
    auto counters = engine::Runtime::Current().FindObjectsOfType<Loket>();
    // The handlers below hold this reference instead of the link itself, and test it because the
    // manager may be gone when they fire.
    engine::Ref<KavlingManager> manager = manager_;
    for (size_t i = 0; i < counters.size() && i < data->Loket.size(); ++i) {
        Loket* l = counters[i];
        // One try per counter, so an exception at one is logged and the others are still bound.
        try {
            l->InitData(&data->Loket[i]);
            if (auto* skins = l->GetComponent<LoketSkinController>()) {
                // The skin controller and the counter point at the same record, which must stay in
                // place while they use it.
                skins->Data = &data->Loket[i];
                if (auto* skin = engine::content::Asset<LoketSkin>(data->Loket[i].SkinKey).get()) skins->ChangeSkin(skin);
                // Subscribed after the saved skin is applied, so restoring it does not reach this
                // handler and trigger a save.
                skins->OnSkinChanged.Add(this, [manager] {
                    if (manager) manager->SaveData();
                });
            }
            l->OnOpenStateChanged.Add(this, [manager] {
                if (manager) manager->SaveData();
            });
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("Error Handling ") + e.what());
        }
    }
}

void SiteTenantLink::LinkAll() {
    if (!manager_ && Instance::Has<KavlingManager>()) manager_ = Instance::Get<KavlingManager>();
    if (!manager_) return;
    std::vector<TenantPlot*> plots;
    for (size_t i = 0; i < manager_->Kavlings.size(); ++i) {
        ::Kavling* k = manager_->Kavlings[i].get();
        // The index still advances past an empty plot, so toilet lines keep matching: with [P,
        // empty, Q], the rooms of Q take Toilets[2].
        if (!k) continue;
        plots.push_back(PlotOf(*k));
        for (const auto& kost : k->Kost)
            if (kost && i < Toilets.size()) RoomOf(*kost)->fallbackToilet = Toilets[i];
    }
    // A counter without plots of its own rents out the whole site.
    for (Loket* l : engine::Runtime::Current().FindObjectsOfType<Loket>())
        if (l->listKavling.empty()) {
            // Counters that already list plots are left alone. The list is filled before
            // Initialize, so the counter starts with its plots known.
            for (TenantPlot* p : plots) l->listKavling.emplace_back(p);
            l->Initialize();
        }
}

// Built anew on each call, so it follows the manager's present list; it is empty until LinkAll has
// found the manager.
std::vector<TenantPlot*> SiteTenantLink::Kavlings() const {
    std::vector<TenantPlot*> out;
    if (!manager_) return out;
    for (const auto& k : manager_->Kavlings)
        if (k) out.push_back(PlotOf(*k));
    return out;
}
