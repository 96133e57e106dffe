#pragma once
// The plot menu: one floor of a plot as a grid of room slots. A built room opens the room
// menu (which brings this menu back on the same floor when it closes); the plot's next room
// to build can be built for money; rooms further on wait. Buttons step between floors.
//
// Slot objects carry an Image and a Button and five children: 0 built look, 1 "build here",
// 2 not yet buildable (with a Text), 3 built (with a Text), 4 the marks (0 rubbish, 1 leak,
// 2 always hidden). A slot beyond the floor's rooms is hidden.
#include <string>
#include <vector>

#include "core/ui/MenuController.h"
#include "engine/base/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class Kavling;
class KamarKost;
class KostMenu;

class KavlingMenu : public Solvane::UI::MenuController {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };

    engine::Ref<engine::GameObject> Menu;
    std::vector<engine::Ref<engine::GameObject>> KostSlots;
    engine::Ref<engine::ui::Button> UpperFloorBtn;
    engine::Ref<engine::ui::Button> LowerFloorBtn;
    engine::Ref<engine::ui::Button> CloseButton;
    engine::Ref<engine::ui::Text> FloorText;
    std::string HouseIcon;

    template <class V>
    void Visit(V& v) {
        MenuController::Visit(v);
        v("Menu", Menu);
        v("KostSlots", KostSlots);
        v("UpperFloorBtn", UpperFloorBtn);
        v("LowerFloorBtn", LowerFloorBtn);
        v("CloseButton", CloseButton);
        v("FloorText", FloorText);
        v("HouseIcon", HouseIcon);
    }

    engine::Ref<Kavling> currentKavling;
    int currentFloor = 0;
    int maxFloor = 0;
    // Where the grid starts filling: lower-right for an inverted plot, else upper-right.
    Corner KostGridStartCorner = Corner::UpperRight;

    void Awake() override;
    void Start() override;
    void OnBackgroundClosed(Solvane::UI::Menu& panel) override;

    void Show(Kavling* kavling) { Show(kavling, 0); }
    void Show(Kavling* kavling, int floor);
    void ShowRoom(KamarKost* kost);
    void UnlockRoom();
    void UpperFloor();
    void LowerFloor();
    void Close();
    void OnKavlingKostDirtinessUpdated(KamarKost& kost);

private:
    KostMenu* Rooms();
    engine::Ref<KostMenu> kostMenu_;
    engine::Ref<Kavling> listened_;
    engine::ListenerId trashListener_ = 0;
};
