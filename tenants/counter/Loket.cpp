/*
 * Runs a rental counter: it keeps a list of free rooms with a selected index, and accepts or turns
 * away the waiting tenant. FindAllAvailableKosts rebuilds the list, then GetKost fits the index to
 * it and sets the current room; the accepting paths call them in that order. Acceptance by hand
 * and by the timed loop meet in AcceptInto. Interact opens the counter's menu and hides the
 * player, and Exit reverses the view.
 */
#include "tenants/counter/Loket.h"

#include <cmath>

#include "core/audio/AudioManager.h"
#include "core/core/Instance.h"
#include "engine/base/GameObject.h"
#include "world/player/PlayerController.h"
#include "engine/content/ComponentRegistry.h"
#include "tenants/counter/LoketMenu.h"
#include "tenants/npc/Tenant.h"
#include "tenants/queue/TenantNgantriManager.h"
#include "tenants/services/TenantPlaces.h"
#include "tenants/shared/TenantRegistries.h"

GRIYA_COMPONENT(Loket);

void Loket::OnEnable() {
    updateListener_ = OnUpdateAllAvailableKost.Add(this, [this] { FindAllAvailableKosts(); });
    LoketVariable::Current().value = this;
    Initialize();
    // A source from an earlier enable is cancelled first, so that two auto-accept loops do not run
    // side by side.
    autoSource_.Cancel();
    autoSource_ = engine::CancellationTokenSource::CreateLinkedTokenSource({destroyCancellationToken()});
    // The counter and token are parameters, not captures: a coroutine keeps its parameters in its
    // own frame, while the captures of this temporary lambda would be gone after the first
    // suspension.
    [](Loket* l, engine::CancellationToken token) -> engine::Task<bool> {
        for (;;) {
            co_await engine::Delay(5000, token);
            l->AutoTerimaTenant();
        }
    }(this, autoSource_.Token())
        .Forget();
    ngantriManager = GetComponent<TenantNgantriManager>();
}

void Loket::OnDisable() {
    OnUpdateAllAvailableKost.Remove(updateListener_);
    autoSource_.Cancel();
}

void Loket::ToggleBukaTutup(bool isClosed) {
    isLoketTutup = isClosed;
    // The flag is kept both here and in the record; InitData copies it the other way, without
    // raising the event.
    if (Data) Data->isClosed = isClosed;
    OnOpenStateChanged.Invoke();
}

void Loket::InitData(LoketData* data) {
    Data = data;
    if (data) isLoketTutup = data->isClosed;
}

void Loket::Unlock(bool) { gameObject().SetActive(true); }

void Loket::Initialize() {
    FindAllAvailableKosts();
    GetKost();
}

void Loket::ToggleNPCWorking(bool working) {
    if (Satpam) Satpam->SetResting(!working);
    if (Data) Data->IsNPCWorking = working;
    // Raised after the keeper and the record are updated, so listeners read the new state.
    OnNPCWorkingStateChanged.Invoke();
    if (Satpam && Satpam->OnCounterDuty()) Satpam->ChangeStateToStateJalanIdle();
}

void Loket::FindAllAvailableKosts() {
    // Rebuilt from nothing each time; only unlocked, unoccupied rooms enter. The selected index is
    // left for GetKost to correct.
    listKamarKostKosong.clear();
    for (const auto& plot : listKavling) {
        if (!plot) continue;
        for (TenantRoom* room : plot->Kost())
            if (room && room->Unlocked() && !room->Occupied()) listKamarKostKosong.emplace_back(room);
    }
}

TenantRoom* Loket::GetKost() {
    if (listKamarKostKosong.empty()) {
        currentKamarKost = nullptr;
        return nullptr;
    }
    // The list may have shrunk since the last choice: index 4 with three rooms left becomes 2. An
    // empty list has already returned above with the current room cleared.
    if (currentSelectKost >= static_cast<int>(listKamarKostKosong.size()))
        currentSelectKost = static_cast<int>(listKamarKostKosong.size()) - 1;
    if (currentSelectKost < 0) currentSelectKost = 0;
    currentKamarKost = listKamarKostKosong[static_cast<size_t>(currentSelectKost)];
    return currentKamarKost.get();
}

void Loket::GetNextKamarKost() {
    if (listKamarKostKosong.empty()) return;
    if (++currentSelectKost >= static_cast<int>(listKamarKostKosong.size())) currentSelectKost = 0;
    GetKost();
}

void Loket::GetPreviousKamarKost() {
    if (listKamarKostKosong.empty()) return;
    // Steps from the first room round to the last, as GetNextKamarKost does the other way.
    if (--currentSelectKost < 0) currentSelectKost = static_cast<int>(listKamarKostKosong.size()) - 1;
    GetKost();
}

int Loket::CalculateTotalKamarPrice(TenantRoom* kamarKost, float duration, bool isCouple) const {
    if (!kamarKost) return 0;
    // The rent is rounded up before the surcharge, and the surcharge is cut to a whole number. At
    // 101 a day for 2.5 days p is 253; a couple at 15 percent adds 37 and pays 290.
    const int p = static_cast<int>(std::ceil(static_cast<float>(kamarKost->DailyRentPrice()) * duration));
    return isCouple ? p + p * addCouplePercentagePrice / 100 : p;
}

// Needs a waiting tenant with rent data and a room that is not null; both callers check the tenant
// and the room first.
void Loket::AcceptInto(TenantRoom* room) {
    Tenant* lead = tenant.get();
    lead->InsertRefDiTerimaSewaKos(lead->rentData, room);
    // A couple pays the total the counter showed them: their surcharge is part of the rent.
    room->StartRent(lead->tenantListCouple, lead->rentData->TotalRentTime,
                    lead->isCouple ? addCouplePercentagePrice : 0);
    lead->ChangeStateToDiTerimaSewaKos();
    if (lead->isCouple && lead->tenantListCouple.size() > 1) {
        if (Tenant* partner = lead->tenantListCouple[1].get()) {
            partner->InsertRefDiTerimaSewaKos(lead->rentData, room);
            partner->ChangeStateToDiTerimaSewaKos();
        }
    }
    // The list is rebuilt after StartRent so the selection no longer rests on the list from before
    // the rental.
    FindAllAvailableKosts();
    GetKost();
    // Cleared last, which frees the counter and keeps the timed loop from handling the same tenant
    // twice.
    tenant = nullptr;
}

void Loket::TerimaNpcKos() {
    if (!tenant) return;
    // Rooms may have been taken or freed since the list was built, so it is refreshed before
    // choosing.
    FindAllAvailableKosts();
    TenantRoom* room = GetKost();
    if (!room) return;
    AcceptInto(room);
}

void Loket::TolakNpcSewaKos() {
    Tenant* lead = tenant.get();
    if (!lead) return;
    lead->ChangeStateToDiTolakSewaKosan();
    if (lead->isCouple && lead->tenantListCouple.size() > 1)
        if (Tenant* partner = lead->tenantListCouple[1].get()) partner->ChangeStateToDiTolakSewaKosan();
    tenant = nullptr;
}

void Loket::AutoTerimaTenant() {
    if (!isAutoAcceptTenant || !tenant) return;
    FindAllAvailableKosts();
    TenantRoom* room = GetKost();
    // Unlike acceptance by hand, which leaves the tenant waiting, the automatic path turns him
    // away when no room is free.
    if (!room) TolakNpcSewaKos();
    else AcceptInto(room);
}

bool Loket::GetAntrianKosong() const { return !ngantriManager || ngantriManager->JumlahAntrian() == 0; }

int Loket::GetJumlahAntrian() const { return ngantriManager ? ngantriManager->JumlahAntrian() : 0; }

void Loket::UpdateUi() {
    if (loketMenu) loketMenu->UpdateUI();
}

void Loket::Interact() {
    // Looked up on first use and then kept; Has is asked first, so Get is called only when there
    // is an instance.
    if (!player && Instance::Has<PlayerController>()) player = Instance::Get<PlayerController>();
    if (!loketMenu && Instance::Has<LoketMenu>()) loketMenu = Instance::Get<LoketMenu>();
    AudioManager::Play("Loket_Enter");
    // The menu gets Exit as its callback, through a Ref, so nothing happens if the counter is gone
    // when it is called.
    if (loketMenu) loketMenu->Show(this, [self = engine::Ref<Loket>(this)] {
        if (self) self->Exit();
    });
    if (IndoorCamera) IndoorCamera->SetActive(true);
    if (player) player->ToggleVisual(false);
    AssignRefCurrentOpenLoketToMenu();
}

void Loket::Exit() {
    if (IndoorCamera) IndoorCamera->SetActive(false);
    if (player) player->ToggleVisual(true);
}

void Loket::AssignRefCurrentOpenLoketToMenu() {
    if (loketMenu) loketMenu->currentLoket = this;
}
