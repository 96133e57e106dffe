#pragma once
// One shop space of the market: locked until opened, then free or rented, clean or dirty.
// A rented kiosk counts its rent down in game days (frame time / HourlySpeed / 24, paused
// clock or not), pays the whole rent once when it runs out and leaves rubbish; each sale pays
// the player the rent's sell tax, at most MaxCustomerPer30Min sales per 30-minute window.
//
// Scene layout: child 0 holds the locked look (its child 0) and the opened look (its child 1,
// whose child 1 anchors the brand model); child 1 is the for-rent marker.
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/GameObject.h"
#include "engine/content/Prefab.h"
#include "engine/render/MeshRenderer.h"
#include "market/data/PasarKiosData.h"
#include "market/kios/KiosInfo.h"
#include "market/kios/KiosTrash.h"

class PasarBuilding;
class HangingDecorationSkin;

class Kios : public engine::Behaviour {
public:
    static constexpr float kSalesWindow = 1800.0f;

    std::string Address = "1A";
    engine::Ref<engine::Transform> TrashParent;
    engine::Ref<engine::MeshRenderer> WallpaperMesh;
    std::vector<engine::content::Prefab> TrashTemplates;
    std::vector<engine::content::Prefab> TrashGroupTemplates;
    engine::Ref<engine::GameObject> RentPaidFX;

    template <class V>
    void Visit(V& v) {
        v("Address", Address);
        v("TrashParent", TrashParent);
        v("WallpaperMesh", WallpaperMesh);
        v("TrashTemplates", TrashTemplates);
        v("TrashGroupTemplates", TrashGroupTemplates);
        v("RentPaidFX", RentPaidFX);
    }

    // The kiosk's entry of the market record; null while locked.
    PasarKiosData* Data = nullptr;
    PasarBuilding* Rezar = nullptr;
    std::vector<engine::Ref<KiosTrash>> Trashes;
    int CustomerPurchased = 0;
    float CustomerPurchaseResetTime = 0.0f;

    engine::Event<bool> OnAssignedStateChanged;
    engine::Event<> OnRentEnded;
    engine::Event<> OnDirtinessChanged;
    engine::Event<int> OnAccumulatedTaxChanged;
    engine::Event<> OnKiosInfoAssigned;

    virtual ~Kios() = default;
    virtual bool Unlocked() const { return Data != nullptr; }
    virtual void Unlock(PasarKiosData* data);

    // The renting brand, or null (free, locked, or a key the brand table lacks).
    const KiosInfo* GetKiosInfo() const;
    bool Occupied() const { return GetKiosInfo() != nullptr; }
    bool Dirty() const { return !Trashes.empty(); }
    bool CustomerCanPurchase() const;
    engine::Transform* Cashier_Position() const;
    engine::Transform* TestGetCashierTransform() const;

    void AssignKiosInfo(const KiosInfo& kiosInfo);
    void AssignKiosRentData(const PasarKiosRentData& rentData);
    void EndRent();
    void RemoveKiosInfo();
    void RemoveKiosRentInfo();
    void SpawnTrashes();
    void OnTrashCleanedUp(KiosTrash* trash);
    void Purchase();
    void SetHangingDecoration(const HangingDecorationSkin* hangingDecoration);

    void Awake() override;
    void Update() override;

    // Scene parts by the layout above (null when the object lacks them).
    engine::GameObject* LockedLook() const;
    engine::GameObject* OpenedLook() const;
    engine::Transform* ModelAnchor() const;
    engine::GameObject* ForRentMarker() const;

private:
    void ShowForRent(bool shown);
    void Track(KiosTrash& trash);
    void RebuildTrashData();
    void SaveRecord();
};

class Bioskop : public Kios {};
