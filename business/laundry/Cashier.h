#pragma once
// The laundry counter: the player counts the front tenant's request (shirts, trousers,
// blankets, pairs of shoes) on 3D plus / minus buttons and presses enter. A correct count
// prints a receipt for 2.5 s, then that same tenant (if still in front) is accepted into a free
// machine and the counted pieces are paid; a wrong count shows the error screen for 2 s and
// clears; with every machine busy the full screen shows for 2 s and the counts stay.
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/GameObject.h"
#include "engine/base/Math.h"

namespace engine {
class Camera;
namespace ui {
class Text;
}
}  // namespace engine
class LaundryMenu;
class Tenant;

class CashierButton : public engine::Behaviour {
public:
    engine::Event<> OnClicked;
    // What the button does, as wired in the scene: "add", "min" or "enter", with its display.
    std::string action;
    int index = 0;

    template <class V>
    void Visit(V& v) {
        v("action", action);
        v("index", index);
    }
    void Click() { OnClicked.Invoke(); }
};

class Cashier : public engine::Behaviour {
public:
    static constexpr int kMaxCount = 20;
    static constexpr float kRayLength = 10.0f;

    engine::Ref<LaundryMenu> laundryMenu;
    std::vector<int> ObjectPrices;
    engine::Ref<engine::Camera> Cam;
    std::vector<engine::Ref<CashierButton>> Buttons;
    std::vector<engine::Ref<engine::ui::Text>> ItemCounters;
    engine::Ref<engine::ui::Text> TotalPriceCounter;
    engine::Ref<engine::GameObject> RecipeVisual, CashFX;
    engine::Ref<engine::GameObject> CounterPanel, PrintingPanel, ErrorPanel, FullPanel;

    template <class V>
    void Visit(V& v) {
        v("laundryMenu", laundryMenu);
        v("ObjectPrices", ObjectPrices);
        v("Cam", Cam);
        v("Buttons", Buttons);
        v("ItemCounters", ItemCounters);
        v("TotalPriceCounter", TotalPriceCounter);
        v("RecipeVisual", RecipeVisual);
        v("CashFX", CashFX);
        v("CounterPanel", CounterPanel);
        v("PrintingPanel", PrintingPanel);
        v("ErrorPanel", ErrorPanel);
        v("FullPanel", FullPanel);
    }

    std::vector<int> ItemCounts;
    bool Active = true;
    float Cooldown = 0.0f;
    engine::Event<int, int> OnItemCountUpdated;
    engine::Event<bool> OnEnterClicked;

    void Awake() override;
    void Update() override;

    void AddCount(int itemIdx);
    void MinCount(int itemIdx);
    void Enter();
    void ClearCounts();
    void UpdateTotalPrice();
    int TotalPrice() const;
    bool IsItemCountsCorrect() const;
    bool IsLaundryFull() const;
    static bool IsClickingUI();
    // Clicks every counter button hit by a ray of kRayLength (triggers ignored).
    void ClickAlongRay(engine::Vec3 origin, engine::Vec3 direction);
    // Which screen shows: 0 counting, 1 printing, 2 error, 3 full.
    int Screen() const { return screen_; }

private:
    void ShowScreen(int which);
    LaundryMenu* Menu() const;
    int screen_ = 0;
    // Seconds until the shown screen ends (0: counting).
    float screenLeft_ = 0.0f;
    engine::Ref<Tenant> receiptFor_;
    int receiptTotal_ = 0;
};
