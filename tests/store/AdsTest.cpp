// The advertisement service over the local ads: the forced countdown 260 s of real time
// after the last interstitial, "9" to "0", popups 15 s of game time apart, ShowRandomAds idle
// inside its 180 s, loads that fail, and a premium player who sees none but may still watch
// a rewarded one.
#include <gtest/gtest.h>

#include "engine/base/Time.h"
#include "store/ads/AdmobManager.h"
#include "store/menus/AdsPopupMenu.h"
#include "tests/store/StoreFixture.h"

namespace griya::test {
namespace {

class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        auto* root = engine::NewGameObject("AdsPopup");
        panel = engine::NewGameObject("Panel", &root->transform());
        panel->SetActive(false);
        counter = &engine::NewGameObject("Counter", &panel->transform())->AddComponent<engine::ui::Text>();
        screen = engine::NewGameObject("AdScreen", &root->transform());
        screen->SetActive(false);
        popup = &root->AddComponent<AdsPopupMenu>();
        popup->PopupMenu = panel;
        popup->AdShowCounter = counter;
        auto* serviceObject = engine::NewGameObject("Service", &root->transform());
        ads = &serviceObject->AddComponent<AdsManager>();
        ads->AdPanel = screen;
        rt.EndBatch();
        game.f.h.Step(4);  // the popup binds itself three frames after its start
    }
    double Now() const { return engine::Time::realtimeSinceStartup; }
    // Real (and game) time up to `t` seconds after the start, in half-second frames.
    void RunTo(double t) {
        if (t > Now()) game.f.h.RunRealSeconds(static_cast<float>(t - Now()), 0.5f);
    }

    StoreFixture game;
    engine::GameObject* panel = nullptr;
    engine::GameObject* screen = nullptr;
    engine::ui::Text* counter = nullptr;
    AdsPopupMenu* popup = nullptr;
    AdsManager* ads = nullptr;
};

TEST_F(AdsTest, TheForcedCountdownOpensAt260SecondsAndEndsInAnInterstitial) {
    ASSERT_EQ(popup->admobManager.get(), ads);
    RunTo(259.0);
    EXPECT_FALSE(popup->Showing());
    RunTo(260.5);
    ASSERT_TRUE(popup->Showing());
    EXPECT_TRUE(panel->activeSelf());

    std::vector<std::string> shown;
    while (popup->Showing()) {
        game.f.h.Step(1, 0.25f);
        if (shown.empty() || shown.back() != counter->text) shown.push_back(counter->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}));
    EXPECT_FALSE(panel->activeSelf());
    // A popup asked again within 15 s of game time of the last one does nothing.
    popup->ShowPopup();
    EXPECT_FALSE(popup->Showing());
    EXPECT_EQ(ads->InterstitialsShown(), 1);
    EXPECT_EQ(ads->ShowingAd(), "Interstitial");
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_NEAR(ads->LastRandomShowTime, Now(), 0.5);
    game.f.h.RunRealSeconds(ads->AdSeconds + 0.5f, 0.5f);
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_EQ(ads->ShowingAd(), "");

    // After those 15 s it shows.
    game.f.h.RunSeconds(15.0f - popup->lastShowTime + 0.1f, 0.5f);
    popup->ShowPopup();
    EXPECT_TRUE(popup->Showing());
}

TEST_F(AdsTest, ShowRandomAdsKeepsItsInterval) {
    RunTo(5.0);
    ads->LastRandomShowTime = Now() - 100.0;
    const double last = ads->LastRandomShowTime;
    ads->ShowRandomAds();
    EXPECT_EQ(ads->InterstitialsShown(), 0);
    EXPECT_EQ(ads->LastRandomShowTime, last);
    ads->LastRandomShowTime = Now() - 180.0;
    ads->ShowRandomAds();
    EXPECT_EQ(ads->InterstitialsShown(), 1);
    EXPECT_EQ(ads->LastRandomShowTime, Now());
}

TEST_F(AdsTest, FailedLoadsShowNothingAndLoadAgainAtTheNextShow) {
    ads->LoadsSucceed = false;
    ads->LoadInterstitialAd();
    EXPECT_FALSE(ads->InterstitialLoaded);
    ads->ShowInterstitialAd();
    EXPECT_EQ(ads->InterstitialsShown(), 0);
    EXPECT_FALSE(screen->activeSelf());
    ads->LoadsSucceed = true;
    ads->ShowInterstitialAd();  // not loaded: loads, then shows once loaded
    EXPECT_EQ(ads->InterstitialsShown(), 1);
    EXPECT_FALSE(ads->InterstitialLoaded);
}

TEST_F(AdsTest, APremiumPlayerSeesNoneButMayWatchARewardedOne) {
    game.user->IsPremiumUser = true;
    RunTo(300.0);
    EXPECT_FALSE(popup->Showing());
    ads->ShowRandomAds();
    EXPECT_EQ(ads->InterstitialsShown(), 0);
    ads->CreateBannerView();
    ads->LoadBannerAd(BannerAdPosition::Top);
    EXPECT_FALSE(ads->HasBanner());

    std::string reward;
    auto info = ads->ShowRewardedAd();
    ASSERT_NE(info, nullptr);
    info->OnRewarded([&reward](const std::string& r) { reward = r; });
    game.f.h.Step(2);
    EXPECT_EQ(ads->ShowingAd(), "Rewarded");
    EXPECT_EQ(reward, "");
    game.f.h.RunRealSeconds(ads->AdSeconds + 0.5f, 0.5f);
    EXPECT_EQ(reward, "Reward");  // handed over on the service's next frame

    // Ads switched off: no rewarded showing at all.
    ads->DisableAds = true;
    EXPECT_EQ(ads->ShowRewardedAd(), nullptr);
}

TEST_F(AdsTest, OneServicePerRun) {
    auto& rt = engine::Runtime::Current();
    rt.BeginBatch();
    auto* second = engine::NewGameObject("Second");
    second->AddComponent<AdmobManager>();
    rt.EndBatch();
    game.f.h.Step(2);
    EXPECT_EQ(Instance::Find<AdmobManager>(), ads);
    EXPECT_EQ(engine::GameObject::Find("Second"), nullptr);
}

}  // namespace
}  // namespace griya::test
