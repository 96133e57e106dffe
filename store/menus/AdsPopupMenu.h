#pragma once
// The game's forced-advertisement countdown popup: it may always show, and it binds itself
// to the advertisement service three frames after it starts (the service may start later).
#include "store/ads/AdsMenu.h"

class AdsPopupMenu : public AdsMenu {
public:
    template <class V>
    void Visit(V& v) {
        AdsMenu::Visit(v);
    }

    void Start() override;

private:
    engine::Routine StartSteps();
};
