/*
 * Counts a popup down in game time and asks the ad service for an interstitial when it reaches
 * zero.
 */
#include "store/ads/AdsMenu.h"

#include <string>

#include "core/core/Instance.h"
#include "engine/base/Time.h"
#include "store/ads/AdmobManager.h"

void AdsMenu::Awake() { Instance::Set<AdsMenu>(this); }

void AdsMenu::Init() { admobManager = Instance::Find<AdmobManager>(); }

void AdsMenu::ShowPopup() {
    // With Countdown at 10 even the first popup waits 15 seconds, and without CanShow none
    // appears.
    if (lastShowTime < Countdown + 5.0f || !CanShow || !CanShow()) return;
    lastShowTime = 0.0f;
    if (PopupMenu) PopupMenu->SetActive(true);
    ShowTime = Countdown;
}

void AdsMenu::Update() {
    const float dt = engine::Time::deltaTime;
    if (lastShowTime < Countdown + 5.0f) lastShowTime += dt;
    if (ShowTime <= 0.0f) return;
    ShowTime -= dt;
    // The cast drops the fraction, so 9.98 reads as 9.
    if (AdShowCounter) AdShowCounter->text = std::to_string(static_cast<int>(ShowTime < 0.0f ? 0.0f : ShowTime));
    if (ShowTime <= 0.0f) {
        ShowTime = 0.0f;
        if (PopupMenu) PopupMenu->SetActive(false);
        if (admobManager) admobManager->ShowRandomAds();
    }
}
