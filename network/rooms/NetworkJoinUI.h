#pragma once
// The co-op scene's join menu: play alone, or open the room panel to host a room or join one
// by code. The controls are disabled while a room is asked for and usable again on success
// or on any failure (which shows "Failed"); an empty code does nothing.
#include "core/ui/MenuController.h"
#include "engine/base/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "network/rooms/GameNetworkManager.h"

class NetworkJoinUI : public Solvane::UI::MenuController {
public:
    engine::Ref<engine::GameObject> Menu;
    engine::Ref<engine::GameObject> MainJoinPanel;
    engine::Ref<engine::GameObject> MultiplayerJoinPanel;
    engine::Ref<engine::ui::Button> JoinSingleplayerButton;
    engine::Ref<engine::ui::Button> JoinRandomRoonButton;
    engine::Ref<engine::ui::Button> CreateOrJoinRoomButon;
    engine::Ref<engine::ui::Button> JoinRoomButton;
    engine::Ref<engine::ui::Button> CreateRoomButton;
    engine::Ref<engine::ui::Toggle> PrivateRoomToggle;
    engine::Ref<engine::ui::InputField> RoomCodeInput;
    engine::Ref<GameNetworkManager> Manager;

    template <class V>
    void Visit(V& v) {
        MenuController::Visit(v);
        v("Menu", Menu);
        v("MainJoinPanel", MainJoinPanel);
        v("MultiplayerJoinPanel", MultiplayerJoinPanel);
        v("JoinSingleplayerButton", JoinSingleplayerButton);
        v("JoinRandomRoonButton", JoinRandomRoonButton);
        v("CreateOrJoinRoomButon", CreateOrJoinRoomButon);
        v("JoinRoomButton", JoinRoomButton);
        v("CreateRoomButton", CreateRoomButton);
        v("PrivateRoomToggle", PrivateRoomToggle);
        v("RoomCodeInput", RoomCodeInput);
        v("Manager", Manager);
    }

    void Start() override;
    void Show();
    void Close();
    void ToggleDisabledButton(bool disabled);

    void JoinSinglePlayer();
    void JoinRandomRoom();
    void JoinOrCreateRoom();
    void JoinRoom();
    void CreateRoom();

private:
    void Failed();
};
