#pragma once
// The rating menu, and the one writer of the site's star rating: the rating follows the
// average monthly rent (before rating) of the built rooms, from 1 star at or below
// minimumRentPrice up to 5 stars at 95 % of maximumRentPrice. Recomputed 2.5 s after the
// scene starts, whenever a room is built, upgraded or re-skinned, and whenever it is shown;
// published (KostRating) only when the value changed.
#include <functional>
#include <utility>
#include <vector>

#include "core/ui/MenuController.h"
#include "engine/base/Routine.h"
#include "engine/base/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class KavlingManager;
class KamarKost;

class KosRatingMenu : public Solvane::UI::MenuController {
public:
    engine::Ref<engine::GameObject> Menu;
    engine::Ref<KavlingManager> kavlingManager;
    int minimumRentPrice = 500000;
    int maximumRentPrice = 2600000;
    bool ShowLogs = false;
    engine::Ref<engine::ui::Button> CloseButton;

    template <class V>
    void Visit(V& v) {
        MenuController::Visit(v);
        v("Menu", Menu);
        v("kavlingManager", kavlingManager);
        v("minimumRentPrice", minimumRentPrice);
        v("maximumRentPrice", maximumRentPrice);
        v("ShowLogs", ShowLogs);
        v("CloseButton", CloseButton);
    }

    std::function<void()> OnClosed;

    void Awake() override;
    void Start() override;
    void OnBackgroundClosed(Solvane::UI::Menu& panel) override;

    void Show(std::function<void()> onClosed);
    void Close();
    void UpdateStat();
    void Item_OnTrashUpdated() { UpdateStat(); }

    std::vector<KamarKost*> GetAllUnlockedKamarKost() const;
    int KosMonthlyRentPriceAverage() const;
    // (RatingFloat, Rating).
    std::pair<float, int> GetStarRatingWithFloat() const;
    // The plain rule, for a given average.
    static std::pair<float, int> StarRating(int average, int minimum, int maximum);
    static float GetPercentageInterpolate(int value, int maxCapRubbish, int minValuePossible, float maxValuePossible);
    int RubbishActive() const { return 0; }
    int GetMaxRubbishPosible() const { return 0; }

private:
    engine::Routine FirstRating();
};

// A row of five star images and the rating's value ("2.88"), following the rating.
class UIKosRating : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::ui::Image>> stars;
    std::string activeStarIcon;
    std::string inactiveStarIcon;
    engine::Ref<engine::ui::Text> textStarRatingFloat;

    template <class V>
    void Visit(V& v) {
        v("stars", stars);
        v("activeStarIcon", activeStarIcon);
        v("inactiveStarIcon", inactiveStarIcon);
        v("textStarRatingFloat", textStarRatingFloat);
    }

    void OnEnable() override;
    void OnDisable() override;
    void UpdateRating(int starCount, float starFloat);
    // "#.##": at most two decimals, no trailing zeros, empty for 0.
    static std::string FormatRating(float value);

private:
    engine::ListenerId listener_ = 0;
};

// A row of 3D stars over the name board: the first Rating stars are shown, centred on the
// row's origin Spacing apart.
class StarCounter3D : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Transform>> Stars;
    float Spacing = 0.3f;

    template <class V>
    void Visit(V& v) {
        v("Stars", Stars);
        v("Spacing", Spacing);
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnRatingUpdated(int ratingInt, float ratingFloat);
    void UpdateFormation();

private:
    engine::ListenerId listener_ = 0;
};
