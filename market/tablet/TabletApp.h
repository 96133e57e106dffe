#pragma once
// Base of the tablet's apps: a name and icon for the home screen, a screen inside the tablet,
// and the two notifications. A locked app refuses its own Close and keeps the tablet open.
#include <string>

#include "engine/base/Component.h"
#include "engine/base/GameObject.h"

class Tablet;

class TabletApp : public engine::Behaviour {
public:
    std::string AppName;
    std::string AppIcon;  // sprite key
    engine::Ref<engine::GameObject> AppScreen;

    template <class V>
    void Visit(V& v) {
        v("AppName", AppName);
        v("AppIcon", AppIcon);
        v("AppScreen", AppScreen);
    }

    Tablet* TabletHost = nullptr;
    bool IsOpened = false;
    bool Locked = false;

    virtual void OnAppOpen() {}
    virtual void OnAppClose() {}
    // Closes this app through its tablet, unless it is locked.
    void Close();
};
