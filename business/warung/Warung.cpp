/*
 * Runs one stall's cooking, sales and player visits from its own Update. Each frame first advances
 * the running cooks, then steps a timer for the automatic cook and serve pass and another that
 * polls the queue's front tenant for his order. A player's cook request arrives through
 * BrokerWarung and passes a paid action, while the automatic pass calls TryCookFood directly; both
 * end in Finish, which adds the portion. Finished cooks and sales go through SaveStocks, so the
 * record follows the live list. InitStocks has to fill Stocks first, because cooking and serving
 * find their recipe there.
 */
#include "business/warung/Warung.h"

#include <algorithm>
#include <cmath>

#include "business/warung/BrokerWarung.h"
#include "business/warung/PenjagaWarung.h"
#include "business/warung/WarungActions.h"
#include "business/warung/WarungMenu.h"
#include "core/audio/AudioManager.h"
#include "core/core/Instance.h"
#include "core/data/GameData.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentTypes.h"
#include "state/actions/Actions.h"
#include "state/currency/Income.h"
#include "state/currency/Money.h"
#include "tenants/npc/NpcTenantWarung.h"
#include "tenants/npc/Tenant.h"
#include "tenants/queue/TenantNgantriManager.h"
#include "world/player/PlayerController.h"

GRIYA_COMPONENT(Warung);
GRIYA_DEFINITIONS(Recipe);

namespace {
// All in seconds. The first automatic pass comes 6 s after enabling and later ones 7 s apart, so
// at about 6, 13 and 20 s.
constexpr float kAutoFirst = 6.0f, kAutoEvery = 7.0f, kPollEvery = 1.0f;
}  // namespace

// Both loop timers restart here, so time left from before a disable is not carried over. The
// listener ids are kept because OnDisable needs them to unsubscribe.
void Warung::OnEnable() {
    if (!warungNgantriManager) warungNgantriManager = GetComponent<TenantNgantriManager>();
    cookListener_ = BrokerWarung::OnMasakMakanan.Add(
        this, [this](const std::string& r, const BrokerWarung::NoMoney& noMoney) { CallTrycCookFood(r, noMoney); });
    serveListener_ = BrokerWarung::OnBeriMasakan.Add(this, [this](const std::string& r) { BerikanMakananKeNpc(r); });
    enterListener_ = OnplayerEnter.Add(this, [this] { SetIsPlayerInside(); });
    autoLoopIn = kAutoFirst;
    pollIn = kPollEvery;
}

void Warung::OnDisable() {
    // Running cooks end without a portion; their make price stays paid.
    bool any = false;
    for (auto& s : Stocks) {
        any = any || !s.cooks.empty();
        s.cooks.clear();
    }
    BrokerWarung::OnMasakMakanan.Remove(cookListener_);
    BrokerWarung::OnBeriMasakan.Remove(serveListener_);
    OnplayerEnter.Remove(enterListener_);
    cookListener_ = serveListener_ = enterListener_ = 0;
    // Raised last, after the lists are cleared, so a listener that asks AnyCooking already gets
    // false. A stall with nothing cooking stays silent.
    if (any) BrokerWarung::InvokeOnMasakMakananBatal();
}

void Warung::Update() {
    const float dt = engine::Time::deltaTime;
    // Cooks step before the automatic pass, so a portion that finishes in this frame can be served
    // in this frame.
    StepCooks(dt);
    autoLoopIn -= dt;
    if (autoLoopIn <= 0.0f) {
        // Adding the period instead of resetting the timer carries the overshoot: a run that comes
        // 0.02 s late leaves 6.98 s to the next, so the loop does not drift.
        autoLoopIn += kAutoEvery;
        AutoCookFood();
        AutoBeriMakanan();
    }
    pollIn -= dt;
    if (pollIn <= 0.0f) {
        pollIn += kPollEvery;
        GetCurrentRecipePesananNpc();
    }
}

bool Warung::HasNPC() const { return isUnlocked && PenjagaWarung && PenjagaWarung->HasContract(); }

// Stricter than HasNPC: a hired keeper who is resting, or whose object is inactive, counts there
// but not here.
bool Warung::HasNPCWorking() const {
    return isUnlocked && PenjagaWarung && PenjagaWarung->gameObject().activeInHierarchy() &&
           PenjagaWarung->HasContract() && !PenjagaWarung->IsResting;
}

bool Warung::Interactable() const { return isUnlocked && gameObject().activeInHierarchy(); }

void Warung::Interact() {
    if (!player && Instance::Has<PlayerController>()) player = Instance::Get<PlayerController>();
    if (!warungMenu && Instance::Has<WarungMenu>()) warungMenu = Instance::Get<WarungMenu>();
    AudioManager::Play("Warung_Enter");
    // The close callback holds a Ref and tests it, so closing the menu after the stall is gone
    // does nothing.
    if (warungMenu) warungMenu->Show(this, [self = engine::Ref<Warung>(this)] {
        if (self) self->Exit();
    });
    if (IndoorCamera) IndoorCamera->SetActive(true);
    if (player) player->ToggleVisual(false);
    // The listener added in OnEnable answers this by storing the stall's id. IsPlayerInside
    // therefore turns true only after the menu has been shown.
    OnplayerEnter.Invoke();
}

// Undoes Interact and clears the shared order as well, since the poll writes it only for the stall
// the player is inside and would leave the old one standing.
void Warung::Exit() {
    WarungIdPlayerInsideVar::Current().Idwarung = 0;
    RecipeRuntimeVariable::Current().recipe.clear();
    if (IndoorCamera) IndoorCamera->SetActive(false);
    if (player) player->ToggleVisual(true);
}

void Warung::SetIsPlayerInside() { WarungIdPlayerInsideVar::Current().Idwarung = warungId; }

void Warung::SetIsPlayerOut() { WarungIdPlayerInsideVar::Current().Idwarung = 0; }

// Rebuilds Stocks in the order of Recipes, taking each count from the first saved entry with the
// same recipeKey, or 0 when there is none. Running cooks go with the old list, and pointers from
// FindStock become invalid. Data is kept as a plain pointer, so the record must outlive its use
// here; null is accepted and means nothing is stored.
void Warung::InitStocks(WarungData* data) {
    Data = data;
    Stocks.clear();
    for (const auto& r : Recipes) {
        if (!r) {
            // An unresolved recipe is left out, which lets the later code dereference the recipe
            // of a stock entry without a check.
            engine::Log::Warning("Warung: unknown recipe " + r.key());
            continue;
        }
        RecipeStock pair;
        pair.recipe = r;
        if (data)
            for (const auto& saved : data->Stocks)
                if (saved.RecipeKey == r->recipeKey) {
                    pair.Stock = saved.Stock;
                    break;
                }
        Stocks.push_back(std::move(pair));
    }
}

void Warung::SaveStocks() {
    if (Data) {
        // Saved entries for recipes the stall does not offer disappear at this point, because the
        // new list is built from Stocks alone.
        std::vector<WarungStockData> out;
        out.reserve(Stocks.size());
        for (const auto& s : Stocks) out.push_back({s.recipe->recipeKey, s.Stock});
        Data->Stocks = std::move(out);
    }
    OnRecipeStockUpdated.Invoke();
}

void Warung::ToggleOpen(bool open) {
    if (Data) Data->Opened = open;
    OnOpenStateChanged.Invoke();
    // Child index 3 is used below, so the sign needs at least four children; a smaller one is left
    // as it is.
    if (OpenSign && OpenSign->childCount() > 3) {
        OpenSign->GetChild(2)->gameObject().SetActive(open);
        OpenSign->GetChild(3)->gameObject().SetActive(!open);
    }
}

void Warung::ToggleNPCWorking(bool working) {
    if (PenjagaWarung) PenjagaWarung->IsResting = !working;
    if (Data) Data->IsNPCWorking = working;
    OnNPCWorkingStateChanged.Invoke();
    // A keeper on stall duty is sent strolling for either value of working. IsResting is set
    // beforehand, so the new state starts with the current value.
    if (PenjagaWarung && PenjagaWarung->IsSelling()) PenjagaWarung->ChangeStateToStateJalan2();
}

RecipeStock* Warung::FindStock(const std::string& recipe) {
    // Accepts either the asset's key or the recipeKey inside the recipe, so callers may use both
    // kinds of name. The result points into Stocks.
    for (auto& s : Stocks)
        if (s.recipe.key() == recipe || (s.recipe && s.recipe->recipeKey == recipe)) return &s;
    return nullptr;
}

const RecipeStock* Warung::FindStock(const std::string& recipe) const {
    return const_cast<Warung*>(this)->FindStock(recipe);
}

int Warung::StockOf(const std::string& recipe) const {
    const RecipeStock* s = FindStock(recipe);
    return s ? s->Stock : 0;
}

bool Warung::CallTrycCookFood(const std::string& recipe, const std::function<void()>& onNoMoney) {
    CookStallFood cook;
    cook.Stall = warungId;
    cook.Recipe = recipe;
    // Handing over the stall itself spares the action a scene search by id.
    cook.stall = this;
    return griya::state::Run(cook, {.afterTopUp = onNoMoney});
}

bool Warung::TryCookFood(const std::string& recipe) {
    RecipeStock* pair = FindStock(recipe);
    if (!pair) return false;
    ++cooksStarted;
    // Whole milliseconds, as the wait counts them; the first step runs in the request's frame.
    const float duration = std::floor(pair->recipe->cookTime * 1000.0f) / 1000.0f;
    const float left = std::max(0.0f, duration - engine::Time::deltaTime);
    // A cook time under one millisecond, or one no longer than the current frame, yields its
    // portion at once and never enters the list.
    if (duration < 0.001f || left <= 0.0f) {
        if (isDebutgActive) engine::Log::Info("WaitCookingFood");
        Finish(*pair);
    } else {
        pair->cooks.push_back({left, engine::Time::frameCount});
    }
    return true;
}

void Warung::StepCooks(float dt) {
    for (auto& s : Stocks) {
        if (s.cooks.empty()) continue;
        int done = 0;
        for (auto& c : s.cooks) {
            // TryCookFood has already deducted this frame's time, so a cook requested earlier in
            // the same frame would otherwise be charged twice.
            if (c.startFrame == engine::Time::frameCount) continue;
            c.left = std::max(0.0f, c.left - dt);
            if (c.left <= 0.0f) ++done;
        }
        if (done == 0) continue;
        // Finished cooks are removed before Finish raises its events, so listeners see only
        // running ones and may start another cook without disturbing the loop over cooks. Entries
        // are added with time left above 0, so exactly the counted ones go.
        s.cooks.erase(std::remove_if(s.cooks.begin(), s.cooks.end(), [](const RecipeStock::Cook& c) { return c.left <= 0.0f; }),
                      s.cooks.end());
        for (int i = 0; i < done; ++i) {
            if (isDebutgActive) engine::Log::Info("WaitCookingFood");
            Finish(s);
        }
    }
}

void Warung::Finish(RecipeStock& pair) {
    if (isDebutgActive) engine::Log::Info("SPAWN MAKANAN");
    ++pair.Stock;
    // Saved before the broadcast, so those who hear of the finished cook read the new count.
    SaveStocks();
    BrokerWarung::InvokeOnSelesaiMasakMakanan();
}

Tenant* Warung::FrontTenant() const { return warungNgantriManager ? warungNgantriManager->GetTenantAntrianPertama() : nullptr; }

bool Warung::FrontArrived() const { return warungNgantriManager && warungNgantriManager->isAntrianSudahDiPosisiAntri; }

// An empty result covers both no tenant and a tenant without a stall component; the automatic
// loops take it as no order.
static std::string OrderOf(const Tenant* t) {
    return t && t->npcTenantWarung ? t->npcTenantWarung->recipePesanan : std::string();
}

// Every check comes before the first change, so a refused serve leaves stock, tenant and money
// untouched. A sale with 3 portions ready at a price of 10000 leaves 2 and earns 10000.
bool Warung::BerikanMakananKeNpc(const std::string& recipe) {
    Tenant* front = FrontTenant();
    if (!front) return false;
    if (OrderOf(front) != recipe) return false;
    RecipeStock* pair = FindStock(recipe);
    if (!pair || pair->Stock <= 0) return false;
    // Read before SaveStocks raises its event, so the payment does not depend on what listeners do
    // to the stock list.
    const int price = pair->recipe->sellPrice;
    Solvane::Data::GameData::SaveGroup group;  // the stock and the money of one sale
    --pair->Stock;
    ++servesDone;
    SaveStocks();
    front->ChangeStateToIdleDiRuanganKosan();
    griya::state::EarnMoney(price);
    BrokerWarung::InvokeOnUpdateMasakUI();
    return true;
}

void Warung::GetCurrentRecipePesananNpcAuto() {
    if (isDebutgActive) engine::Log::Info("GetCurrentRecipePesananNpcAuto 1");
    currentRecipePesanan = OrderOf(FrontTenant());
}

void Warung::AutoCookFood() {
    if (!isAutoCookFoodActive || !FrontArrived()) return;
    // Reads the order afresh, since the polled one can be up to a second old.
    GetCurrentRecipePesananNpcAuto();
    if (isDebutgActive) engine::Log::Info("AutoCookFood");
    // Ready portions and running cooks are not considered: each pass starts one more while the
    // front tenant has an order.
    if (!currentRecipePesanan.empty()) TryCookFood(currentRecipePesanan);
}

void Warung::AutoBeriMakanan() {
    if (!isAutoBeriMakanan || !FrontArrived()) return;
    GetCurrentRecipePesananNpcAuto();
    if (isDebutgActive) engine::Log::Info("AutoCookFood");
    // A portion begun in the same pass is normally still cooking, so this sells an earlier one.
    // With a 5 s cook time it is ready for the next pass 7 s later.
    if (!currentRecipePesanan.empty()) BerikanMakananKeNpc(currentRecipePesanan);
}

// Called once a second. With the player inside, a tenant who has arrived is counted for three
// polls, the third plays the bubble's animation, and from the fourth on the bubble gets the order
// and the remaining time.
void Warung::GetCurrentRecipePesananNpc() {
    if (!warungMenu && Instance::Has<WarungMenu>()) warungMenu = Instance::Get<WarungMenu>();
    Tenant* front = FrontTenant();
    const bool inside = IsPlayerInside();
    if (front && FrontArrived()) {
        currentRecipePesanan = OrderOf(front);
        if (inside) RecipeRuntimeVariable::Current().recipe = currentRecipePesanan;
        if (!inside && lastStateNPCArrived) {
            if (warungMenu) warungMenu->UpdateRequestBubbleUI(this, std::string(), 0.0f);
            lastStateNPCArrived = false;
            incrementUpdate = 0;
        }
        if (incrementUpdate >= 3) {
            const float total = front->totalTimeWarungTransaksi;
            // The share of transaction time left: 15 of 60 s gives 0.25. A total of 0 gives 0
            // instead of a division by zero.
            const float fill = total > 0.0f ? front->remaininTimeWarungTransaksi / total : 0.0f;
            if (warungMenu) warungMenu->UpdateRequestBubbleUI(this, currentRecipePesanan, fill);
        }
        if (!lastStateNPCArrived) {
            if (++incrementUpdate >= 3) {
                lastStateNPCArrived = true;
                if (warungMenu) warungMenu->AnimateRequestBubbleUI(this);
            }
        }
        return;
    }
    // Nobody is being served, so the order is dropped, and a bubble that was already announced is
    // emptied once and its count restarted.
    currentRecipePesanan.clear();
    if (inside) RecipeRuntimeVariable::Current().recipe.clear();
    if (lastStateNPCArrived) {
        if (warungMenu) warungMenu->UpdateRequestBubbleUI(this, std::string(), 0.0f);
        lastStateNPCArrived = false;
        incrementUpdate = 0;
    }
}
