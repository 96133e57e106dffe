#pragma once
// The networked player, one per client on every peer. The owner keeps the player rig under
// its control and publishes name, skin, visibility, its car request, chat and (on the host)
// the hour; the others show a remote doll with name tag, skin, chat bubble and walking
// animation. What peers send is taken with care: names and chat are plain text and cut to
// length, the hour only from the host's own player and only when it is an hour, a car only
// for the sender itself and only one.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/base/GameObject.h"
#include "engine/base/Transform.h"
#include "engine/ui/Text.h"
#include "network/player/NetworkChatUI.h"
#include "network/rpc/AdvancedNetworkBehaviour.h"
#include "network/rpc/CarNetwork.h"

class PlayerController;
class PlayerSkinController;
class PlayerDoll;
class GameNetworkManager;
namespace Solvane::Data {
class UserData;
}

class PlayerNetwork : public AdvancedNetworkBehaviour {
public:
    static constexpr float kChatBubbleSeconds = 10.0f;
    static constexpr float kSprintSpeed = 6.0f;
    static constexpr float kWalkSpeed = 4.0f;
    static constexpr float kSpeedBlend = 15.0f;
    static constexpr float kCarSideOffset = 3.0f;  // metres to the player's right

    engine::Ref<PlayerController> Player;
    engine::Ref<PlayerSkinController> PlayerSkins;  // beside Player
    engine::Ref<PlayerDoll> ClientDoll;
    engine::Ref<engine::GameObject> ClientObject;
    engine::Ref<engine::Animator> ClientAnim;
    std::string CarTemplate;  // the prefab key of the networked car
    engine::Ref<engine::Transform> PlayerUICanvas;
    engine::Ref<engine::Transform> UIParent;
    engine::Ref<engine::ui::Text> NameTag;
    engine::Ref<engine::ui::Text> ChatBubble;

    template <class V>
    void Visit(V& v) {
        v("Player", Player);
        v("PlayerSkins", PlayerSkins);
        v("ClientDoll", ClientDoll);
        v("ClientObject", ClientObject);
        v("ClientAnim", ClientAnim);
        v("CarTemplate", CarTemplate);
        v("PlayerUICanvas", PlayerUICanvas);
        v("UIParent", UIParent);
        v("NameTag", NameTag);
        v("ChatBubble", ChatBubble);
    }

    engine::Ref<CarNetwork> Car;
    engine::Ref<engine::Transform> spawnPoint;
    float ChatBubbleShowTime = 0.0f;
    engine::Ref<NetworkChatUI> ChatUI;
    Solvane::Data::UserData* data = nullptr;

    // The animator speed's step toward the target: the gap times 15 × dt, at most all of it.
    static float NextSpeed(float current, float target, float dt);
    static float TargetSpeed(engine::Vec2 move, bool sprint);
    // The client id a "SpawnCar" text names: decimal digits before the first "_", within
    // 64 bits; none for anything else.
    static std::optional<uint64_t> SpawnCarClient(const std::string& text);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnNetworkSpawn() override;
    void OnNetworkDespawn() override;

private:
    void BindRig();
    void onRPCCallback(const std::string& key, const RPCValue& value);
    void OnPlayerJoined(griya::net::ClientId client);
    void OnPlayerLeave(griya::net::ClientId client);
    void OnNicknameChanged(const std::string& name);
    void OnChatSend(const std::string& message);
    void SendSkin();
    void ShowBubble(const std::string& message);
    void SpawnCar(const std::string& text);
    GameNetworkManager* Manager() const;
    engine::GameObject* NameTagHolder() const;
    std::string PlayerName() const;

    engine::ListenerId joined_ = 0, left_ = 0, nickname_ = 0, chat_ = 0, skin_ = 0;
    engine::Ref<CarNetwork> spawnedCar_;  // on the server: the car given to this player
};
