#pragma once
// A food stall on a plot. The player cooks portions of its recipes (paying the make price and
// waiting the cook time) and serves the tenant at the front of its queue line, who ordered
// one recipe, for its sell price. While the hired keeper stands inside, two loops cook (free,
// past the cap) and serve for the front tenant by themselves. Stocks and the open flag live in
// the stall's record inside the site record; every stock change replaces the record's list
// and raises OnRecipeStockUpdated, on which the site manager saves.
//
// The stall sits on the object of its queue line, where tenants find it as their TenantStall.
// Cooks and the repeating loops run in the stall's Update on scaled game time; disabling the
// stall drops the running cooks (what was paid stays paid).
#include <functional>
#include <string>
#include <vector>

#include "business/warung/Recipe.h"
#include "engine/base/Event.h"
#include "engine/base/GameObject.h"
#include "site/data/WarungData.h"
#include "state/interaction/IInteractable.h"
#include "tenants/services/TenantPlaces.h"

class PenjagaWarungNpc;
class PlayerController;
class Tenant;
class TenantNgantriManager;
class WarungMenu;

class Warung : public TenantStall, public Wiskara::Interaction::IInteractable {
public:
    // The player cooks a recipe only while fewer portions than this are ready.
    static constexpr int kPlayerStockCap = 5;

    bool isUnlocked = true;
    engine::Ref<PenjagaWarungNpc> PenjagaWarung;
    std::vector<engine::content::Asset<Recipe>> Recipes;
    engine::Ref<TenantNgantriManager> warungNgantriManager;
    engine::Ref<WarungMenu> warungMenu;
    engine::Ref<engine::Transform> posisiDalamWarung, posisiKeluarWarung;
    engine::Ref<engine::GameObject> IndoorCamera;
    // The open sign: its child 2 shows while open, child 3 while closed.
    engine::Ref<engine::Transform> OpenSign;
    // This stall's id (distinct, not 0).
    int warungId = 1;
    bool isDebutgActive = false;

    template <class V>
    void Visit(V& v) {
        v("Unlocked", isUnlocked);
        v("PenjagaWarung", PenjagaWarung);
        v("Recipes", Recipes);
        v("warungNgantriManager", warungNgantriManager);
        v("warungMenu", warungMenu);
        v("posisiDalamWarung", posisiDalamWarung);
        v("posisiKeluarWarung", posisiKeluarWarung);
        v("IndoorCamera", IndoorCamera);
        v("OpenSign", OpenSign);
        v("warungId", warungId);
        v("isDebutgActive", isDebutgActive);
    }

    std::vector<RecipeStock> Stocks;
    bool isAutoCookFoodActive = false;
    bool isAutoBeriMakanan = false;
    bool isAdaPenjagaWarung = false;
    bool lastStateNPCArrived = false;
    int incrementUpdate = 0;
    // The front tenant's order as this stall last saw it (empty: none).
    std::string currentRecipePesanan;
    WarungData* Data = nullptr;
    engine::Event<> OnRecipeStockUpdated;
    engine::Event<> OnOpenStateChanged;
    engine::Event<> OnNPCWorkingStateChanged;
    engine::Event<> OnplayerEnter;
    engine::Ref<PlayerController> player;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // ---- tenants' view ----
    bool Unlocked() const override { return isUnlocked; }
    bool Opened() const override { return isUnlocked && Data && Data->Opened; }
    bool HasNPC() const;
    bool HasNPCWorking() const;

    // ---- interaction ----
    bool Interactable() const override;
    std::string InteractLabel() const override { return "Warung"; }
    void Interact() override;
    void Exit();
    void SetIsPlayerInside();
    void SetIsPlayerOut();
    bool CheckRefWarungIsPlayerInsideVar() const { return WarungIdPlayerInsideVar::Current().Idwarung != 0; }
    int CheckIDRefWarungIsPlayerInsideVar() const { return WarungIdPlayerInsideVar::Current().Idwarung; }
    bool IsPlayerInside() const { return WarungIdPlayerInsideVar::Current().Idwarung == warungId; }

    // ---- record ----
    void InitStocks(WarungData* data);
    void ToggleOpen(bool open);
    void ToggleNPCWorking(bool working);
    void Unlock(bool unlocked) { isUnlocked = unlocked; }

    // ---- cooking and serving ----
    // The player's request: at the cap nothing happens, with the money it is paid and cooked,
    // without it the failed-payment popup. True when a cook started.
    bool CallTrycCookFood(const std::string& recipe, const std::function<void()>& onNoMoney);
    // Cooks one portion without charging (the first frame of the wait runs now).
    bool TryCookFood(const std::string& recipe);
    // Serves the front tenant one portion of his order; false when nothing was served.
    bool BerikanMakananKeNpc(const std::string& recipe);
    void AutoCookFood();
    void AutoBeriMakanan();
    void GetCurrentRecipePesananNpc();
    void GetCurrentRecipePesananNpcAuto();

    RecipeStock* FindStock(const std::string& recipe);
    const RecipeStock* FindStock(const std::string& recipe) const;
    int StockOf(const std::string& recipe) const;
    Tenant* FrontTenant() const;
    bool FrontArrived() const;

    // Cooks started and portions served so far (the rows count only what happened).
    int cooksStarted = 0, servesDone = 0;
    bool AnyCooking() const {
        for (const auto& st : Stocks)
            if (st.IsCooking()) return true;
        return false;
    }

    // Seconds to the loops' next runs (for tests and the benchmark).
    float autoLoopIn = 0.0f, pollIn = 0.0f;

private:
    void SaveStocks();
    void StepCooks(float dt);
    void Finish(RecipeStock& pair);
    engine::ListenerId cookListener_ = 0, serveListener_ = 0, enterListener_ = 0;
};
