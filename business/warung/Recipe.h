#pragma once
// What a food stall sells: the recipe definitions (content/business/recipes), a stall's pair
// of recipe and prepared stock, and the per-run shared values the stall menu reads.
#include <string>
#include <vector>

#include "engine/base/Frame.h"
#include "engine/content/Asset.h"

struct Recipe {
    static constexpr const char* kContentPath = "business/recipes";
    std::string foodName = "Nasi Goreng";
    std::string recipeKey = "Key";
    int sellPrice = 10000;
    int makeFoodPrice = 6000;
    float cookTime = 5.0f;
    std::string imageMasakan;
    std::string imageIconTenantPesanMasakan;
    bool isDrink = false;

    template <class V>
    void Visit(V& v) {
        v("foodName", foodName);
        v("recipeKey", recipeKey);
        v("sellPrice", sellPrice);
        v("makeFoodPrice", makeFoodPrice);
        v("cookTime", cookTime);
        v("imageMasakan", imageMasakan);
        v("imageIconTenantPesanMasakan", imageIconTenantPesanMasakan);
        v("isDrink", isDrink);
    }
};

// One recipe a stall offers and its prepared portions. Each running cook counts its own
// time down here, so two stalls (or two cooks) of the same recipe never share a timer.
struct RecipeStock {
    engine::content::Asset<::Recipe> recipe;
    int Stock = 0;
    struct Cook {
        float left = 0.0f;  // remaining seconds
        int startFrame = 0;  // the frame whose step the request already took
    };
    // Every running cook of this recipe at this stall.
    std::vector<Cook> cooks;

    // The longest remaining cook, 0 while none runs.
    float currentCookTime() const {
        float most = 0.0f;
        for (const Cook& c : cooks) most = c.left > most ? c.left : most;
        return most;
    }
    bool IsCooking() const { return !cooks.empty(); }
};

// The order of the front tenant at the stall the player is inside (empty: none). Only that
// stall writes it; a stall's keeper loops work from the stall's own order.
struct RecipeRuntimeVariable : engine::RuntimeService {
    std::string recipe;
    static RecipeRuntimeVariable& Current() { return engine::Runtime::Current().Get<RecipeRuntimeVariable>(); }
};

// The id of the stall the player is inside, 0 in none.
struct WarungIdPlayerInsideVar : engine::RuntimeService {
    int Idwarung = 0;
    static WarungIdPlayerInsideVar& Current() { return engine::Runtime::Current().Get<WarungIdPlayerInsideVar>(); }
};
