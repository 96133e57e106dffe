/*
 * Derives the kost's star rating from the average monthly rent of its built rooms and publishes it
 * to the star displays. Room events, opening the menu and a delayed first pass all lead to
 * UpdateStat, which stores the result in KostRating and raises OnRatingChanged. The flat and 3D
 * star rows never ask the menu: they read KostRating when enabled and listen for changes until
 * disabled.
 */
#include "site/rating/KosRatingMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/core/Delay.h"
#include "core/core/Instance.h"
#include "core/ui/MenuManager.h"
#include "engine/base/Log.h"
#include "engine/content/ComponentRegistry.h"
#include "site/kavling/Kavling.h"
#include "site/kavling/KavlingManager.h"
#include "site/kost/KamarKost.h"
#include "site/kost/KostRating.h"
#include "site/menus/SitePopups.h"

GRIYA_COMPONENT(KosRatingMenu);
GRIYA_COMPONENT(UIKosRating);
GRIYA_COMPONENT(StarCounter3D);

void KosRatingMenu::Awake() { Instance::Set(this); }

void KosRatingMenu::Start() {
    griya::site::ListWithMenuManager(this);
    if (CloseButton) CloseButton->onClick.AddListener(this, [this] { Close(); });
    if (!kavlingManager) kavlingManager = KavlingManager::Main();
    // Listeners go on all rooms, built or not, so a room built later already reports its unlock.
    // Plots or rooms added to the lists after Start are not covered.
    if (kavlingManager)
        for (auto& plot : kavlingManager->Kavlings) {
            if (!plot) continue;
            for (auto& room : plot->Kost) {
                if (!room) continue;
                room->OnUnlocked.Add(this, [this] { UpdateStat(); });
                room->OnUpgraded.Add(this, [this](int) { UpdateStat(); });
                room->OnSkinChanged.Add(this, [this] { UpdateStat(); });
            }
        }
    StartCoroutine(FirstRating());
}

// Gives the displays a computed rating even if no room changes and the menu is never opened.
engine::Routine KosRatingMenu::FirstRating() {
    co_yield engine::WaitSeconds(2.5f);
    UpdateStat();
}

void KosRatingMenu::Show(std::function<void()> onClosed) {
    Active = true;
    if (Menu) Menu->SetActive(true);
    if (auto* mm = Solvane::UI::MenuManager::Main()) mm->OnMenuShowed(this);
    OnClosed = std::move(onClosed);
    UpdateStat();
}

void KosRatingMenu::Close() {
    Active = false;
    if (Menu) Menu->SetActive(false);
    if (auto* mm = Solvane::UI::MenuManager::Main()) mm->OnMenuClosed(this);
    if (OnClosed) {
        auto closed = std::move(OnClosed);
        OnClosed = nullptr;
        closed();
    }
}

void KosRatingMenu::OnBackgroundClosed(Solvane::UI::Menu&) { Close(); }

std::vector<KamarKost*> KosRatingMenu::GetAllUnlockedKamarKost() const {
    std::vector<KamarKost*> out;
    if (!kavlingManager) return out;
    for (const auto& plot : kavlingManager->Kavlings) {
        if (!plot) continue;
        for (const auto& room : plot->Kost)
            if (room && room->Unlocked) out.push_back(room.get());
    }
    return out;
}

// Averages the price without rating, not the DailyRentPrice that the room menu shows. Daily prices
// of 10, 11 and 11 give 300 + 330 + 330 = 960, so 320. With no built room the result is 0, which
// StarRating turns into one star.
int KosRatingMenu::KosMonthlyRentPriceAverage() const {
    const auto rooms = GetAllUnlockedKamarKost();
    if (rooms.empty()) return 0;
    int32_t sum = 0;
    for (KamarKost* room : rooms) sum += room->DailyRentPriceWithoutRating() * 30;
    return static_cast<int>(std::nearbyint(static_cast<double>(sum) / static_cast<double>(rooms.size())));
}

// Maps the average, as a percentage of maximum, onto 1 to 5 stars: 10% or less gives 1, 95% or
// more gives 5, with a straight line between. With minimum 100, maximum 1000 and average 600, 60%
// gives 1 + 4 * 50 / 85, about 3.35, so 3 whole stars. The early return also keeps a zero maximum
// out of the division.
std::pair<float, int> KosRatingMenu::StarRating(int average, int minimum, int maximum) {
    if (average <= minimum || maximum <= 0) return {1.0f, 1};
    const float pricePercent =
        static_cast<float>(std::min(average, maximum)) / static_cast<float>(maximum) * 100.0f;
    float ratingFloat;
    if (pricePercent >= 95.0f) ratingFloat = 5.0f;
    else if (pricePercent <= 10.0f) ratingFloat = 1.0f;
    else ratingFloat = std::clamp(1.0f + 4.0f * (pricePercent - 10.0f) / 85.0f, 1.0f, 5.0f);
    return {ratingFloat, static_cast<int>(std::floor(ratingFloat))};
}

std::pair<float, int> KosRatingMenu::GetStarRatingWithFloat() const {
    const int average = KosMonthlyRentPriceAverage();
    if (ShowLogs && average > minimumRentPrice && maximumRentPrice > 0) {
        const float pricePercent =
            static_cast<float>(std::min(average, maximumRentPrice)) / static_cast<float>(maximumRentPrice) * 100.0f;
        engine::Log::Info("pricePercent:" + std::to_string(pricePercent));
        engine::Log::Info("rubbishDecreasePercent:" +
                          std::to_string(GetPercentageInterpolate(RubbishActive(), GetMaxRubbishPosible(), 0, 0.0f)));
    }
    return StarRating(average, minimumRentPrice, maximumRentPrice);
}

// Scales value's share of the cap to maxValuePossible: 5 of 20 with a maximum of 40 gives 10. The
// lower bound is applied last, so it wins over the cap.
float KosRatingMenu::GetPercentageInterpolate(int value, int maxCapRubbish, int minValuePossible,
                                              float maxValuePossible) {
    if (maxCapRubbish == 0) return 0.0f;
    value = std::max(std::min(value, maxCapRubbish), minValuePossible);
    return static_cast<float>(value) / static_cast<float>(maxCapRubbish) * maxValuePossible;
}

void KosRatingMenu::UpdateStat() {
    const auto [ratingFloat, rating] = GetStarRatingWithFloat();
    // An unchanged rating raises no event. Otherwise both stored values are written before the
    // event, so a listener reading KostRating sees the new ones.
    if (ratingFloat == KostRating::RatingFloat) return;
    KostRating::Rating = rating;
    KostRating::RatingFloat = ratingFloat;
    KostRating::OnRatingChanged.Invoke(rating, ratingFloat);
}

// ---------------------------------------------------------------- star row

void UIKosRating::OnEnable() {
    // Catches up with changes missed while disabled; the event reports only later ones.
    UpdateRating(KostRating::Rating, KostRating::RatingFloat);
    KostRating::OnRatingChanged.Remove(listener_);
    listener_ = KostRating::OnRatingChanged.Add(this, [this](int n, float f) { UpdateRating(n, f); });
}

void UIKosRating::OnDisable() { KostRating::OnRatingChanged.Remove(listener_); }

// Two decimals with trailing zeros dropped: 3.50 becomes 3.5 and 4.00 becomes 4. Zero becomes an
// empty text.
std::string UIKosRating::FormatRating(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
    std::string s = buffer;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "0" || s == "-0") s.clear();
    return s;
}

void UIKosRating::UpdateRating(int starCount, float starFloat) {
    if (textStarRatingFloat) textStarRatingFloat->text = FormatRating(starFloat);
    for (size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) stars[i]->sprite = static_cast<int>(i) < starCount ? activeStarIcon : inactiveStarIcon;
}

// ---------------------------------------------------------------- 3D star row

void StarCounter3D::OnEnable() {
    KostRating::OnRatingChanged.Remove(listener_);
    listener_ = KostRating::OnRatingChanged.Add(this, [this](int n, float f) { OnRatingUpdated(n, f); });
    OnRatingUpdated(KostRating::Rating, KostRating::RatingFloat);
}

void StarCounter3D::OnDisable() { KostRating::OnRatingChanged.Remove(listener_); }

void StarCounter3D::OnRatingUpdated(int ratingInt, float) {
    for (size_t i = 0; i < Stars.size(); ++i)
        if (Stars[i]) Stars[i]->gameObject().SetActive(static_cast<int>(i) < ratingInt);
    UpdateFormation();
}

// Centres the shown stars on the local origin: three shown with Spacing 1 sit at -1, 0 and 1. It
// counts active objects, so OnRatingUpdated must switch the stars before calling it. Hidden stars
// are placed too, further along the same row.
void StarCounter3D::UpdateFormation() {
    int shown = 0;
    for (const auto& s : Stars)
        if (s && s->gameObject().activeSelf()) ++shown;
    for (size_t i = 0; i < Stars.size(); ++i) {
        if (!Stars[i]) continue;
        const float x = Spacing * (static_cast<float>(i) - static_cast<float>(shown - 1) / 2.0f);
        Stars[i]->SetLocalPosition(engine::Vec3(x, 0.0f, 0.0f));
        Stars[i]->SetLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}
