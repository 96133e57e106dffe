/*
 * Connects the stalls and laundries in the scene to the saved site data. Start waits for
 * KavlingManager and its Data, then Bind restores each stall from its record, links it to its plot
 * and subscribes to its changes; BindLaundries does the same for laundries. From then on each
 * subscribed event saves through the manager. Businesses hold pointers into the data's lists, so a
 * list that grows must have those pointers renewed.
 */
#include "business/sitelink/SiteBusinessLink.h"

#include <exception>
#include <string>

#include "business/laundry/Laundry.h"
#include "business/warung/PenjagaWarung.h"
#include "business/warung/Warung.h"
#include "core/core/Instance.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Task.h"
#include "engine/content/ComponentRegistry.h"
#include "site/kavling/Kavling.h"
#include "site/kavling/KavlingManager.h"

GRIYA_COMPONENT(SiteBusinessLink);

namespace {
// Confines an exception to one step: it is logged and the next step or business still gets its
// turn.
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
    // The lambda captures nothing and takes its values as parameters, because a coroutine copies
    // parameters into its own frame, while captures would vanish with the temporary lambda. The
    // token ends the wait when this component is destroyed.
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

// Returns false while the data is absent and can then be called again. Once bound, further calls
// do nothing, so listeners are not added twice.
bool SiteBusinessLink::Bind() {
    if (bound_) return true;
    if (!manager_ && Instance::Has<KavlingManager>()) manager_ = Instance::Get<KavlingManager>();
    KavlingData* data = manager_ ? manager_->Data : nullptr;
    if (!data) return false;
    bound_ = true;
    if (Warungs.empty())
        for (Warung* w : engine::Runtime::Current().FindObjectsOfType<Warung>()) Warungs.emplace_back(w);
    // The save callback may run much later, so it holds a Ref and tests it before use.
    engine::Ref<KavlingManager> manager = manager_;
    auto save = [manager] {
        if (manager) manager->SaveData();
    };
    // Grown once, before any stall keeps a pointer into the list.
    if (data->Warung.size() < Warungs.size()) data->Warung.resize(Warungs.size());
    // The index ties three lists together: stall 2 uses record 2 and plot 2. Reordering Warungs
    // would give stalls each other's records.
    for (size_t i = 0; i < Warungs.size(); ++i) {
        Warung* w = Warungs[i].get();
        if (!w) continue;
        Guard([&] {
            WarungData& rec = data->Warung[i];
            w->InitStocks(&rec);
            w->ToggleOpen(rec.Opened);
            if (PenjagaWarungNpc* keeper = w->PenjagaWarung.get()) {
                keeper->EndContractDay = rec.PenjagaWarungEndOfContractDay;
                keeper->gameObject().SetActive(rec.PenjagaWarungUnlocked);
                // The record stores the opposite sense: working means not resting.
                keeper->IsResting = !rec.IsNPCWorking;
                keeper->ToggleRobot(rec.IsRobotNPC);
            }
        });
        Guard([&] {
            // A plot that already has a stall assigned keeps it.
            if (i < manager_->Kavlings.size())
                if (Kavling* plot = manager_->Kavlings[i].get(); plot && !plot->Warung) plot->Warung = &w->gameObject();
        });
        // Subscribed only after the state is restored, so events raised by the restore do not
        // trigger a save from here.
        Guard([&] {
            w->OnRecipeStockUpdated.Add(this, save);
            w->OnOpenStateChanged.Add(this, save);
        });
    }
    BindLaundries(*data);
    return true;
}

// Finds each laundry's record again by key, since growing the list may move every record and leave
// the old pointers dangling. Laundries without data are passed over.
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

// Unlike stalls, laundries are matched to their records by Key, so list order does not matter
// here; only the plot link goes by index.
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
            // A laundry without a saved record stays switched off, and its Data is not set here.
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
                // Appends a copy of the record, so the pointers must be renewed before the save
                // and before any further change to a laundry.
                site->Laundry.push_back(rec);
                // The site record now holds the laundry's state; later changes must land there.
                RepointLaundries(*site);
                save();
            });
        });
    }
}
