/*
 * Plays the game's ads as local panels that stay up for a fixed real time. The show calls meet in
 * ShowLocal, which keeps one kind, one end time and one closing callback; Update takes the panel
 * down when the time is up and runs that callback. A rewarded ad passes its reward back through a
 * flag that Update also reads. LastRandomShowTime is the shared clock behind both the plain
 * interval of ShowRandomAds and the forced popup.
 */
#include "store/ads/AdmobManager.h"

#include "core/core/Instance.h"
#include "engine/base/Log.h"
#include "engine/base/Runtime.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/platform/Platform.h"
#include "state/data/UserData.h"
#include "store/ads/AdsMenu.h"

// Scenes place the game's own service; the base is not placed alone.
GRIYA_COMPONENT(AdsManager);

namespace {

double Now() { return engine::Time::realtimeSinceStartup; }

// The devices the ads vendor serves test ads to (this build's are its own developers').
std::vector<std::string> DefaultTestIds() {
    return {"3F2A9C4E7B1D4A6F8E0C2B5D7A9E1F30", "8C1E5A7D3B9F4E2A6C0D8B1F5E7A3C92", "5D7B3F1A9E4C2B8D6A0F3E5C7B1D9A44",
            "A1C3E5F7092B4D6F8A0C2E4F6B8D0A16", "7E9C1A3F5B7D9E1C3A5F7B9D1E3C5A78", "2B4D6F8A0C2E4A6B8D0F2A4C6E8B0D2A",
            "9F1B3D5E7A9C1F3B5D7E9A1C3F5B7D9E"};
}

}  // namespace

// An installed hook decides alone; without it, a player with no UserData record counts as not
// premium.
bool AdmobManager::Premium() const {
    if (auto& hook = IsPremium.Get()) return hook();
    auto* user = Instance::Find<Solvane::Data::UserData>();
    return user && user->IsPremiumUser;
}

void AdmobManager::Debug(const std::string& line) const {
    if (*ShowDebug) engine::Log::Error(line);
}

void AdmobManager::Start() {
    if (auto* first = Instance::Find<AdmobManager>(); first && first != this) {
        engine::Runtime::Current().Destroy(&gameObject());
        return;
    }
    Instance::Set<AdmobManager>(this);
    transform().SetParent(nullptr);
    engine::DontDestroyOnLoad(&gameObject());
    if (!TestIds.Get()) TestIds = [] { return DefaultTestIds(); };
    // The desktop build is no authoring environment: real identifiers, ads on.
    TestMode = false;
    ShowAds = true;
    LoadInterstitialAd();
    LoadRewardedAd();
    AdsPopupMenu = Instance::Find<AdsMenu>();
}

void AdmobManager::Update() {
    // The slot is emptied and the panel hidden before the callback runs, so a callback that starts
    // the next ad is neither refused nor wiped out by this cleanup.
    if (!showing_.empty() && Now() >= showingUntil_) {
        showing_.clear();
        if (AdPanel) AdPanel->SetActive(false);
        if (auto closed = std::move(onAdClosed_)) closed();
    }
    if (!AdsPopupMenu) return;
    // The closing callback above may have raised this flag in the same Update. It is lowered first
    // and the callback moved out, so one reward is delivered once and the callback may start
    // another.
    if (shouldCallRewardedCallback) {
        shouldCallRewardedCallback = false;
        auto callback = std::move(onRewardedCallback);
        const std::string reward = std::move(onRewardRewarded);
        onRewardedCallback = nullptr;
        if (callback) callback(reward);
    }
    // With the default 4.5 minutes the popup is due after 4.5 * 60 - 10 = 260 seconds. A default
    // 10 second countdown then ends near 270, past the 180 seconds that ShowRandomAds asks for.
    if (ShowAds && Now() - LastRandomShowTime >= ForceShowDuration * 60.0 - 10.0 && !AdsPopupMenu->Showing() &&
        !Premium() && engine::platform::Platform::Current().reachability->IsReachable())
        AdsPopupMenu->ShowPopup();
}

void AdmobManager::ShowRandomAds() {
    if (Premium()) return;
    if (Now() - LastRandomShowTime >= ShowDuration * 60.0) {
        ShowInterstitialAd();
        // The clock restarts even when no ad could be shown, so after a failed load the next try
        // through here waits a full ShowDuration.
        LastRandomShowTime = Now();
    }
}

void AdmobManager::ResetAdsState() { LastRandomShowTime = Now(); }

// Overwrites whatever is on screen together with its callback, so callers check that showing_ is
// empty first.
void AdmobManager::ShowLocal(const std::string& kind, std::function<void()> closed) {
    showing_ = kind;
    showingUntil_ = Now() + AdSeconds;
    onAdClosed_ = std::move(closed);
    if (AdCaption) AdCaption->text = "Iklan";
    if (AdPanel) AdPanel->SetActive(true);
}

void AdmobManager::LoadInterstitialAd(std::function<void()> onLoaded) {
    if (!AdsOn()) return;
    InterstitialLoaded = false;
    if (!LoadsSucceed) {
        Debug("interstitial ad failed to load an ad with error : no fill");
        return;
    }
    InterstitialLoaded = true;
    if (onLoaded) onLoaded();
}

void AdmobManager::ShowInterstitialAd() {
    if (!AdsOn()) return;
    // An unloaded ad is loaded first and this method entered again from the callback. The flag is
    // then true, so the second pass goes on to show and cannot loop.
    if (!InterstitialLoaded) {
        engine::Ref<AdmobManager> self(this);
        LoadInterstitialAd([self] {
            if (self) self->ShowInterstitialAd();
        });
        return;
    }
    if (!showing_.empty()) {
        Debug("Interstitial ad is not ready yet.");
        return;
    }
    ++interstitialsShown_;
    ShowLocal("Interstitial", nullptr);
    InterstitialLoaded = false;
}

void AdmobManager::LoadRewardedAd(std::function<void()> onLoaded) {
    if (!AdsOn()) return;
    RewardedAdLoaded = false;
    if (!LoadsSucceed) {
        Debug("Rewarded ad failed to load an ad with error : no fill");
        return;
    }
    RewardedAdLoaded = true;
    if (onLoaded) onLoaded();
}

std::shared_ptr<AdShowInfo> AdmobManager::ShowRewardedAd() {
    if (!AdsOn()) return nullptr;
    return ShowRewardedAd(std::make_shared<AdShowInfo>());
}

std::shared_ptr<AdShowInfo> AdmobManager::ShowRewardedAd(std::shared_ptr<AdShowInfo> info) {
    if (!info) info = std::make_shared<AdShowInfo>();
    StartCoroutine(RewardedRoutine(info));
    return info;
}

void AdmobManager::showRewardedAd() {
    if (AdsOn()) ShowRewardedAd(std::make_shared<AdShowInfo>());
}

engine::Routine AdmobManager::RewardedRoutine(std::shared_ptr<AdShowInfo> info) {
    co_yield nullptr;  // the caller attaches its callbacks to the handle first
    if (RewardedAdLoaded) {
        if (!showing_.empty()) co_return;  // cannot show: ends without a callback
        RewardedAdLoaded = false;
        engine::Ref<AdmobManager> self(this);
        // The lambda shares ownership of the handle, so the callbacks survive a caller that drops
        // it. OnRewardedCallback is read when the ad ends, so one attached during the ad still
        // counts.
        ShowLocal("Rewarded", [self, info] {
            if (!self) return;
            // A local ad watched to its end earns its reward, handed to the next frame.
            self->onRewardedCallback = info->OnRewardedCallback;
            self->onRewardRewarded = "Reward";
            self->shouldCallRewardedCallback = true;
        });
        co_return;
    }
    engine::Ref<AdmobManager> self(this);
    // The same handle goes into a new routine once the load succeeds, which keeps the callbacks
    // already attached.
    LoadRewardedAd([self, info] {
        if (self) self->ShowRewardedAd(info);
    });
}

void AdmobManager::CreateBannerView() {
    if (!AdsOn() || Premium()) return;
    DestroyBannerAd();
    bannerMade_ = true;
    bannerLoaded_ = false;
    bannerPosition_ = BannerAdPosition::Bottom;
}

void AdmobManager::LoadBannerAd(BannerAdPosition position) {
    if (!AdsOn() || Premium()) return;
    DestroyBannerAd();
    bannerMade_ = true;
    bannerPosition_ = position;
    bannerLoaded_ = LoadsSucceed;
    if (BannerPanel) BannerPanel->SetActive(bannerLoaded_);
}

void AdmobManager::DestroyBannerAd() {
    if (!AdsOn()) return;
    bannerMade_ = bannerLoaded_ = false;
    if (BannerPanel) BannerPanel->SetActive(false);
}

void AdmobManager::LoadAppOpenAd() {
    if (!AdsOn()) return;
    appOpenLoaded_ = false;
    Debug("Loading the app open ad.");
    if (!LoadsSucceed) {
        Debug("app open ad failed to load an ad with error : no fill");
        return;
    }
    appOpenLoaded_ = true;
}

void AdmobManager::ShowAppOpenAd() {
    if (!AdsOn()) return;
    if (!appOpenLoaded_ || !showing_.empty()) {
        Debug("App open ad is not ready yet.");
        return;
    }
    appOpenLoaded_ = false;
    engine::Ref<AdmobManager> self(this);
    // Closing the ad loads the next one, so that it can be ready for a later return to the
    // foreground.
    ShowLocal("AppOpen", [self] {
        if (!self) return;
        self->Debug("App open ad full screen content closed.");
        self->LoadAppOpenAd();
    });
}

void AdmobManager::OnAppStateChanged(bool foreground) {
    if (foreground && IsAppOpenAdAvailable()) ShowAppOpenAd();
}
