#include "business/sitelink/SiteBusinessLink.h"

#include <exception>
#include <string>

#include "business/keeper/KeeperRoster.h"
#include "business/keeper/SatpamNpc.h"
#include "business/laundry/Laundry.h"
#include "business/warung/PenjagaWarung.h"
#include "business/warung/Warung.h"
#include "business/warung/WarungSkinController.h"
#include "core/core/Instance.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Task.h"
#include "engine/content/ComponentRegistry.h"
#include "site/kavling/Kavling.h"
#include "site/kavling/KavlingManager.h"
#include "state/items/ItemReference.h"
#include "tenants/counter/Loket.h"

GRIYA_COMPONENT(SiteBusinessLink);

namespace {
template <class F>
void Guard(F&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Error Handling ") + e.what());
    }
}
}  // namespace

void SiteBusinessLink::Start() {
    [](SiteBusinessLink* self, engine::CancellationToken token) -> engine::Task<bool> {
        co_await engine::WaitUntil(
            [self] {
                if (!self->manager_ && Instance::Has<KavlingManager>()) self->manager_ = Instance::Get<KavlingManager>();
                return self->manager_ && self->manager_->Data;
            },
            token);
        self->Bind();
        co_return true;
    }(this, destroyCancellationToken())
        .Forget();
}

bool SiteBusinessLink::Bind() {
    if (bound_) return true;
    if (!manager_ && Instance::Has<KavlingManager>()) manager_ = Instance::Get<KavlingManager>();
    KavlingData* data = manager_ ? manager_->Data : nullptr;
    if (!data) return false;
    bound_ = true;
    if (Warungs.empty())
        for (Warung* w : engine::Runtime::Current().FindObjectsOfType<Warung>()) Warungs.emplace_back(w);
    engine::Ref<KavlingManager> manager = manager_;
    auto save = [manager] {
        if (manager) manager->SaveData();
    };
    PairKeepers();
    // Grown once, before any stall keeps a pointer into the list.
    if (data->Warung.size() < Warungs.size()) data->Warung.resize(Warungs.size());
    for (size_t i = 0; i < Warungs.size(); ++i) {
        Warung* w = Warungs[i].get();
        if (!w) continue;
        Guard([&] {
            WarungData& rec = data->Warung[i];
            w->InitStocks(&rec);
            w->ToggleOpen(rec.Opened);
            if (PenjagaWarungNpc* keeper = w->PenjagaWarung.get()) {
                if (!keeper->warung) keeper->warung = w;
                BindKeeper(*keeper, rec.PenjagaWarungEndOfContractDay, rec.PenjagaWarungUnlocked, rec.IsNPCWorking,
                           rec.IsRobotNPC);
                const size_t at = i;
                keeper->OnContractUpdated.Add(this, [data, at, save](int day) {
                    if (at < data->Warung.size()) data->Warung[at].PenjagaWarungEndOfContractDay = day;
                    save();
                });
            }
        });
        Guard([&] {
            if (i < manager_->Kavlings.size())
                if (Kavling* plot = manager_->Kavlings[i].get(); plot && !plot->Warung) plot->Warung = &w->gameObject();
        });
        Guard([&] {
            w->OnRecipeStockUpdated.Add(this, save);
            w->OnOpenStateChanged.Add(this, save);
        });
        Guard([&] { BindSkin(*w, data->Warung[i], save); });
    }
    BindCounterKeepers(*data);
    manager_->OnKeeperHired.Add(this, [this](bool stall, int index) { OnKeeperHired(stall, index); });
    BindLaundries(*data);
    return true;
}

void SiteBusinessLink::PairKeepers() {
    auto* roster = engine::Runtime::Current().FindObjectOfType<KeeperRoster>();
    if (!roster) return;
    auto counters = engine::Runtime::Current().FindObjectsOfType<Loket>();
    for (size_t i = 0; i < roster->PenjagaLoket.size() && i < counters.size(); ++i) {
        SatpamNpc* keeper = roster->PenjagaLoket[i].get();
        if (!keeper) continue;
        if (!counters[i]->Satpam) counters[i]->Satpam = keeper;
        if (!keeper->loket) keeper->loket = counters[i];
    }
    for (size_t i = 0; i < roster->PenjagaWarung.size() && i < Warungs.size(); ++i) {
        PenjagaWarungNpc* keeper = roster->PenjagaWarung[i].get();
        Warung* w = Warungs[i].get();
        if (!keeper || !w) continue;
        if (!w->PenjagaWarung) w->PenjagaWarung = keeper;
        if (!keeper->warung) keeper->warung = w;
    }
}

void SiteBusinessLink::BindKeeper(HiredKeeper& keeper, int endDay, bool unlocked, bool working, bool robot) {
    keeper.EndContractDay = endDay;
    // Enabling decides between duty and the exit point from the end day: a keeper the scene
    // left active is enabled again now that the record's day is in.
    keeper.gameObject().SetActive(false);
    keeper.gameObject().SetActive(unlocked);
    keeper.IsResting = !working;
    keeper.ToggleRobot(robot);
}

std::vector<SatpamNpc*> SiteBusinessLink::CounterKeepers() const {
    std::vector<SatpamNpc*> out;
    for (Loket* l : engine::Runtime::Current().FindObjectsOfType<Loket>())
        out.push_back(dynamic_cast<SatpamNpc*>(l->Satpam.get()));
    return out;
}

void SiteBusinessLink::BindCounterKeepers(KavlingData& data) {
    auto counters = engine::Runtime::Current().FindObjectsOfType<Loket>();
    engine::Ref<KavlingManager> manager = manager_;
    for (size_t i = 0; i < counters.size() && i < data.Loket.size(); ++i) {
        Loket* l = counters[i];
        auto* keeper = dynamic_cast<SatpamNpc*>(l->Satpam.get());
        if (!keeper) continue;
        Guard([&] {
            const LoketData& rec = data.Loket[i];
            if (!keeper->loket) keeper->loket = l;
            BindKeeper(*keeper, rec.PenjagaLoketEndOfContractDay, rec.PenjagaLoketUnlocked, rec.IsNPCWorking,
                       rec.IsRobotNPC);
            KavlingData* site = &data;
            keeper->OnContractUpdated.Add(this, [site, i, manager](int day) {
                if (i < site->Loket.size()) site->Loket[i].PenjagaLoketEndOfContractDay = day;
                if (manager) manager->SaveData();
            });
        });
    }
}

HiredKeeper* SiteBusinessLink::Keeper(bool stall, int index) const {
    if (index < 0) return nullptr;
    if (stall) {
        if (static_cast<size_t>(index) >= Warungs.size() || !Warungs[static_cast<size_t>(index)]) return nullptr;
        return Warungs[static_cast<size_t>(index)]->PenjagaWarung.get();
    }
    auto keepers = CounterKeepers();
    return static_cast<size_t>(index) < keepers.size() ? keepers[static_cast<size_t>(index)] : nullptr;
}

void SiteBusinessLink::OnKeeperHired(bool stall, int index) {
    Guard([&] {
        HiredKeeper* keeper = Keeper(stall, index);
        if (!keeper) return;
        keeper->StartNewContract();
        keeper->gameObject().SetActive(true);
    });
}

bool SiteBusinessLink::MakeRobotKeeper(bool stall, int index) {
    KavlingData* data = manager_ ? manager_->Data : nullptr;
    HiredKeeper* keeper = Keeper(stall, index);
    if (!data || !keeper) return false;
    KavlingManager::SaveBatch batch(manager_.get());
    if (stall && static_cast<size_t>(index) < data->Warung.size()) data->Warung[static_cast<size_t>(index)].IsRobotNPC = true;
    if (!stall && static_cast<size_t>(index) < data->Loket.size()) data->Loket[static_cast<size_t>(index)].IsRobotNPC = true;
    keeper->UpdateTo14DayContract();
    keeper->ToggleRobot(true);
    manager_->SaveData();
    return true;
}

void SiteBusinessLink::RepointLaundries(KavlingData& data) {
    for (auto& ref : Laundries) {
        Laundry* l = ref.get();
        if (!l || !l->Data) continue;
        for (auto& rec : data.Laundry)
            if (rec.Key == l->Key) {
                l->Data = &rec;
                break;
            }
    }
}

void SiteBusinessLink::BindLaundries(KavlingData& data) {
    if (Laundries.empty())
        for (Laundry* l : engine::Runtime::Current().FindObjectsOfType<Laundry>()) Laundries.emplace_back(l);
    for (auto& rec : data.Laundry)
        Guard([&] {
            for (auto& ref : Laundries)
                if (ref && ref->Key == rec.Key) {
                    ref->Init(&rec);
                    break;
                }
        });
    engine::Ref<KavlingManager> manager = manager_;
    auto save = [manager] {
        if (manager) manager->SaveData();
    };
    for (size_t i = 0; i < Laundries.size(); ++i) {
        Laundry* l = Laundries[i].get();
        if (!l) continue;
        Guard([&] {
            bool saved = false;
            for (const auto& rec : data.Laundry) saved = saved || rec.Key == l->Key;
            l->gameObject().SetActive(saved);
        });
        Guard([&] {
            if (i < manager_->Kavlings.size())
                if (Kavling* plot = manager_->Kavlings[i].get(); plot && !plot->Laundry) plot->Laundry = &l->gameObject();
        });
        Guard([&] {
            l->OnMachineUnlocked.Add(this, save);
            l->OnMachineChanged.Add(this, save);
            l->OnOpened.Add(this, save);
            l->OnClosed.Add(this, save);
            KavlingData* site = &data;
            l->OnUnlocked.Add(this, [this, site, save](LaundryData& rec) {
                site->Laundry.push_back(rec);
                // The site record now holds the laundry's state; later changes must land there.
                RepointLaundries(*site);
                save();
            });
        });
    }
}

void SiteBusinessLink::BindSkin(Warung& stall, WarungData& rec, const std::function<void()>& save) {
    auto* skins = stall.gameObject().GetComponent<WarungSkinController>();
    if (!skins) return;
    skins->Data = &rec;
    auto* skin = dynamic_cast<const WarungSkin*>(ItemReference::Shared().Find(rec.SkinKey));
    if (!skin) {
        // The key stays in the record until the player picks another skin.
        engine::Log::Warning("SiteBusinessLink: unknown stall skin " + rec.SkinKey + ", shown as Warung_Default");
        skin = dynamic_cast<const WarungSkin*>(ItemReference::Shared().Find("Warung_Default"));
    }
    skins->ChangeSkin(skin);
    WarungData* entry = &rec;
    engine::Ref<WarungSkinController> owner = skins;
    skins->OnSkinChanged.Add(this, [owner, entry, save] {
        if (owner && owner->Skin) entry->SkinKey = owner->Skin->Key;
        save();
    });
}
