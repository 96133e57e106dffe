#pragma once
// The co-op scene's room keeper. CreateRoom and JoinRoom go through the relay in relay mode
// and straight to an address and port otherwise (the code then reads "LOCAL"); entering a
// room removes the single-player car (the networked car replaces it) and hands the
// single-player rig to the local networked player, shows the code and listens for the end of
// the connection, which brings a popup and the map "Kandora" 2 s later. A start that fails calls
// OnFailed and keeps the single-player rig and car. Nothing is saved.
#include <functional>
#include <string>
#include <vector>

#include "core/ui/PopupDef.h"
#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/GameObject.h"
#include "engine/base/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "network/layer/NetworkLayer.h"
#include "network/rooms/GameRelay.h"
#include "network/rpc/CarNetwork.h"

class PlayerController;

class GameNetworkManager : public engine::Behaviour {
public:
    static constexpr const char* kLocalCode = "LOCAL";
    static constexpr const char* kReturnMap = "Kandora";
    static constexpr float kReturnDelay = 2.0f;

    engine::Ref<griya::net::NetworkLayer> Layer;
    engine::Ref<engine::GameObject> PlayerMobileInput;
    engine::Ref<engine::ui::Button> ChangePlayerCamBtn;
    engine::Ref<engine::GameObject> PlayerLocomotionMenu;
    engine::Ref<engine::Transform> MainCamera;
    engine::Ref<engine::GameObject> SinglePlayerController;
    engine::Ref<engine::GameObject> SinglePlayerCar;
    engine::Ref<GameRelay> RelayInstance;
    engine::Ref<engine::Transform> SpawnPoints;
    std::vector<engine::Ref<engine::ui::Text>> RoomCodeText;
    std::vector<engine::Ref<CarNetwork>> Cars;
    // The transport: through the relay, or plain to Address:Port (the host listens on Port).
    bool RelayMode = false;
    std::string Address = "127.0.0.1";
    int Port = 7777;

    template <class V>
    void Visit(V& v) {
        v("Layer", Layer);
        v("PlayerMobileInput", PlayerMobileInput);
        v("ChangePlayerCamBtn", ChangePlayerCamBtn);
        v("PlayerLocomotionMenu", PlayerLocomotionMenu);
        v("MainCamera", MainCamera);
        v("SinglePlayerController", SinglePlayerController);
        v("SinglePlayerCar", SinglePlayerCar);
        v("RelayInstance", RelayInstance);
        v("SpawnPoints", SpawnPoints);
        v("RoomCodeText", RoomCodeText);
        v("Cars", Cars);
        v("RelayMode", RelayMode);
        v("Address", Address);
        v("Port", Port);
    }

    // Where the popups and the map change go (the menu manager and the scene overlay unless
    // set otherwise).
    std::function<void(const Solvane::UI::PopupDef&)> ShowPopup;
    std::function<void(const std::string&)> LoadMap;

    void CreateRoom(std::function<void(const std::string& code)> OnCompleted, std::function<void()> OnFailed);
    void JoinRoom(const std::string& code, std::function<void()> OnJoined, std::function<void()> OnFailed);
    void JoinSinglePlayer();
    engine::Transform* getRandomSpawnPoints() const;
    // The scene's player rig, which the player this peer owns drives once in a room (one rig
    // per scene: the rig files itself as the game's player).
    PlayerController* LocalRig() const;

    void OnClientDisconnectCallback(griya::net::ClientId client);
    void Singleton_OnServerStopped();

    // The manager of a layer (the one whose Layer it is), else the one filed in Instance.
    static GameNetworkManager* Of(const griya::net::NetworkLayer* layer);

    void Awake() override;
    void OnDestroy() override;

private:
    void Enter(const std::string& code);
    void ShowCode(const std::string& code);
    void Leave(const std::string& text);
    void Popup(const Solvane::UI::PopupDef& def) const;

    engine::ListenerId disconnectListener_ = 0;
    engine::ListenerId stoppedListener_ = 0;
    bool entered_ = false;
};
