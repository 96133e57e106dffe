#pragma once
// The advertisement service over this build's local ads: a load succeeds or fails as the
// designer sets it, and an advertisement is the panel "Iklan" shown for AdSeconds of real
// time. Players without the removal of ads (UserData.IsPremiumUser false) get an
// interstitial at most every ShowDuration minutes, forced ForceShowDuration minutes after the
// last one through the countdown popup (10 s earlier, so the popup ends on time). One
// service per run: a second copy destroys itself; it is filed under "AdmobManager".
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/GameObject.h"
#include "engine/base/PerRun.h"
#include "engine/ui/Text.h"

class AdsMenu;

enum class BannerAdPosition { Top = 0, Bottom = 1 };

// The handle of one rewarded showing; the chainable setters return the same handle.
class AdShowInfo {
public:
    std::function<void()> OnClickedCallback, OnClosedCallback, OnFailedCallback;
    std::function<void(const std::string&)> OnRewardedCallback;
    AdShowInfo* OnClick(std::function<void()> f) {
        OnClickedCallback = std::move(f);
        return this;
    }
    AdShowInfo* OnClosed(std::function<void()> f) {
        OnClosedCallback = std::move(f);
        return this;
    }
    AdShowInfo* OnFailed(std::function<void()> f) {
        OnFailedCallback = std::move(f);
        return this;
    }
    AdShowInfo* OnRewarded(std::function<void(const std::string&)> f) {
        OnRewardedCallback = std::move(f);
        return this;
    }
};

class AdmobManager : public engine::Behaviour {
public:
    engine::Ref<AdsMenu> AdsPopupMenu;
    float ShowDuration = 3.0f;
    float ForceShowDuration = 4.5f;
    bool TestMode = true;
    bool ShowAds = true;
    bool DisableAds = false;
    std::string BannerID = "ca-app-pub-3940256099942544/6300978111";
    std::string NativeID = "ca-app-pub-3940256099942544/2247696110";
    std::string AppOpenID = "ca-app-pub-3940256099942544/9257395921";
    std::string InterstitialID = "ca-app-pub-3940256099942544/1033173712";
    std::string RewardedAdsID = "ca-app-pub-3940256099942544/5224354917";
    static constexpr const char* BannerTestID = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* NativeTestID = "ca-app-pub-3940256099942544/2247696110";
    static constexpr const char* AppOpenTestID = "ca-app-pub-3940256099942544/9257395921";
    static constexpr const char* InterstitialTestID = "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* RewardedAdsTestID = "ca-app-pub-3940256099942544/5224354917";
    // The local ads: the full-screen panel, its caption, the banner, how long one shows and
    // whether loads succeed.
    engine::Ref<engine::GameObject> AdPanel;
    engine::Ref<engine::ui::Text> AdCaption;
    engine::Ref<engine::GameObject> BannerPanel;
    float AdSeconds = 5.0f;
    bool LoadsSucceed = true;

    template <class V>
    void Visit(V& v) {
        v("AdsPopupMenu", AdsPopupMenu);
        v("ShowDuration", ShowDuration);
        v("ForceShowDuration", ForceShowDuration);
        v("TestMode", TestMode);
        v("ShowAds", ShowAds);
        v("DisableAds", DisableAds);
        v("BannerID", BannerID);
        v("NativeID", NativeID);
        v("AppOpenID", AppOpenID);
        v("InterstitialID", InterstitialID);
        v("RewardedAdsID", RewardedAdsID);
        v("AdPanel", AdPanel);
        v("AdCaption", AdCaption);
        v("BannerPanel", BannerPanel);
        v("AdSeconds", AdSeconds);
        v("LoadsSucceed", LoadsSucceed);
    }

    // Whether the player is premium (start-up's answer reads UserData.IsPremiumUser), the ad
    // test devices, and the developer log lines.
    static inline engine::PerRunHook<bool()> IsPremium;
    static inline engine::PerRunHook<std::vector<std::string>()> TestIds;
    static inline engine::PerRun<bool> ShowDebug;

    bool InterstitialLoaded = false;
    bool RewardedAdLoaded = false;
    double LastRandomShowTime = 0.0;

    void Start() override;
    void Update() override;

    void ShowRandomAds();
    void ResetAdsState();
    void LoadInterstitialAd(std::function<void()> onLoaded = nullptr);
    void ShowInterstitialAd();
    void LoadRewardedAd(std::function<void()> onLoaded = nullptr);
    std::shared_ptr<AdShowInfo> ShowRewardedAd();
    std::shared_ptr<AdShowInfo> ShowRewardedAd(std::shared_ptr<AdShowInfo> info);
    void showRewardedAd();
    void CreateBannerView();
    void LoadBannerAd(BannerAdPosition position);
    void DestroyBannerAd();
    void LoadAppOpenAd();
    void ShowAppOpenAd();
    bool IsAppOpenAdAvailable() const { return appOpenLoaded_; }
    void OnAppStateChanged(bool foreground);

    // The local ad on screen: what kind ("Interstitial", "Rewarded", "AppOpen"), or "".
    const std::string& ShowingAd() const { return showing_; }
    bool HasBanner() const { return bannerMade_; }
    bool BannerLoaded() const { return bannerLoaded_; }
    BannerAdPosition BannerPlace() const { return bannerPosition_; }
    int InterstitialsShown() const { return interstitialsShown_; }

private:
    bool AdsOn() const { return ShowAds && !DisableAds; }
    bool Premium() const;
    void Debug(const std::string& line) const;
    void ShowLocal(const std::string& kind, std::function<void()> closed);
    engine::Routine RewardedRoutine(std::shared_ptr<AdShowInfo> info);

    bool shouldCallRewardedCallback = false;
    std::function<void(const std::string&)> onRewardedCallback;
    std::string onRewardRewarded;
    bool appOpenLoaded_ = false;
    bool bannerMade_ = false, bannerLoaded_ = false;
    BannerAdPosition bannerPosition_ = BannerAdPosition::Bottom;
    std::string showing_;
    double showingUntil_ = 0.0;
    std::function<void()> onAdClosed_;
    int interstitialsShown_ = 0;
};

// The game's own service: the same, under the game's name.
class AdsManager : public AdmobManager {};
