#pragma once
// The rental counter: prospective tenants queue in its line, the front one waits for a
// decision, and the player (in the counter menu) or the counter itself, every 5 s while the
// counter keeper sits in the booth, accepts him into the selected free room or turns him
// away. Closing the counter stops new tenants and sends the queue home.
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/GameObject.h"
#include "engine/base/Object.h"
#include "site/data/LoketData.h"
#include "site/gate/IGateCounter.h"
#include "state/interaction/IInteractable.h"
#include "tenants/counter/LoketKeeper.h"

namespace engine {
class Transform;
class GameObject;
}  // namespace engine
class Tenant;
class TenantRoom;
class TenantPlot;
class TenantNgantriManager;
class LoketMenu;
class PlayerController;

class Loket : public engine::Behaviour, public Wiskara::Interaction::IInteractable, public IGateCounter {
public:
    bool isLoketTutup = false;
    engine::Ref<Tenant> tenant;
    engine::Ref<LoketKeeper> Satpam;
    std::vector<engine::Ref<engine::Transform>> TenantSpawnPoints;
    engine::Ref<LoketMenu> loketMenu;
    std::vector<engine::Ref<TenantPlot>> listKavling;
    engine::Ref<engine::GameObject> IndoorCamera;
    int addCouplePercentagePrice = 30;
    bool isAutoAcceptTenant = false;
    bool isSatpamInLoket = false;
    engine::Ref<engine::Transform> insideLoketSatpamPosition;
    engine::Ref<engine::Transform> pintuLoketSatpamPosition;

    template <class V>
    void Visit(V& v) {
        v("Satpam", Satpam);
        v("TenantSpawnPoints", TenantSpawnPoints);
        v("loketMenu", loketMenu);
        v("listKavling", listKavling);
        v("IndoorCamera", IndoorCamera);
        v("addCouplePercentagePrice", addCouplePercentagePrice);
        v("insideLoketSatpamPosition", insideLoketSatpamPosition);
        v("pintuLoketSatpamPosition", pintuLoketSatpamPosition);
    }

    std::vector<engine::Ref<TenantRoom>> listKamarKostKosong;
    int currentSelectKost = 0;
    engine::Ref<TenantRoom> currentKamarKost;
    engine::Event<> OnUpdateAllAvailableKost;
    engine::Event<> OnOpenStateChanged;
    engine::Event<> OnNPCWorkingStateChanged;
    engine::Ref<TenantNgantriManager> ngantriManager;
    LoketData* Data = nullptr;

    void OnEnable() override;
    void OnDisable() override;

    bool Unlocked() const { return gameObject().activeInHierarchy(); }
    bool Opened() const { return Unlocked() && Data && !Data->isClosed; }
    // The keeper is active and under contract; working, moreover, when he is not resting.
    bool HasNPC() const { return Unlocked() && Satpam && Satpam->KeeperActive() && Satpam->HasContract(); }
    bool HasNPCWorking() const { return HasNPC() && !Satpam->Resting(); }
    bool Interactable() const override { return Unlocked(); }
    std::string InteractLabel() const override { return "Loket"; }
    void Interact() override;
    void Exit();
    void AssignRefCurrentOpenLoketToMenu();
    engine::Ref<PlayerController> player;

    void ToggleBukaTutup(bool isClosed);
    // The fence at the gate opens and closes the counter.
    bool CounterClosed() const override { return isLoketTutup; }
    void SetCounterClosed(bool closed) override { ToggleBukaTutup(closed); }
    void InitData(LoketData* data);
    void Unlock(bool unlocked);
    void Initialize();
    void RefreshKamarListData() { Initialize(); }

    // Sets the counter keeper working or resting (kept in the record with the next save).
    void ToggleNPCWorking(bool working);

    void FindAllAvailableKosts();
    TenantRoom* GetKost();
    void GetNextKamarKost();
    void GetPreviousKamarKost();
    int CalculateTotalKamarPrice(TenantRoom* kamarKost, float duration, bool isCouple) const;

    void TerimaNpcKos();
    void TolakNpcSewaKos();
    void AutoTerimaTenant();
    bool GetAntrianKosong() const;
    int GetJumlahAntrian() const;
    void UpdateUi();

private:
    void AcceptInto(TenantRoom* room);
    engine::ListenerId updateListener_ = 0;
    engine::CancellationTokenSource autoSource_;
};
