/*
 * Ties one networked player to the local scene. On the owning peer, Update copies the rig's body
 * into this object's transform and feeds the animator, while name, skin, visibility, car and chat
 * go out as keyed RPCs. On arrival onRPCCallback, registered in Awake, picks the action by key.
 * OnNetworkSpawn finds the rig, skins and menus that the other methods use, and OnNetworkDespawn
 * takes the layer and menu listeners off again. Delayed steps hold a Ref to this object and test
 * it before use.
 */
#include "network/player/PlayerNetwork.h"

#include <cmath>

#include "core/core/Delay.h"
#include "core/core/Instance.h"
#include "engine/base/Log.h"
#include "engine/base/Runtime.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "network/layer/NetworkLayer.h"
#include "network/layer/NetworkObject.h"
#include "network/player/PeerText.h"
#include "network/rooms/GameNetworkManager.h"
#include "network/rpc/ClientNetworkTransform.h"
#include "state/data/UserData.h"
#include "state/hud/Billboard.h"
#include "state/settings/SettingsMenu.h"
#include "world/clock/DayNightSystem.h"
#include "world/player/FirstPersonController.h"
#include "world/player/MoviraInputs.h"
#include "world/player/PlayerController.h"
#include "world/player/ThirdPersonController.h"
#include "world/probe/PlayerInteractionController.h"
#include "world/skins/PlayerDoll.h"
#include "world/skins/PlayerSkin.h"
#include "world/skins/PlayerSkinController.h"

float PlayerNetwork::NextSpeed(float current, float target, float dt) {
    // The clamp keeps a long frame from overshooting. At dt 0.02 the blend is 0.3, so a step from
    // 0 toward 4 gives 1.2; from a dt of 1/15 up it lands on the target.
    float t = std::clamp(dt * kSpeedBlend, 0.0f, 1.0f);
    return current + (target - current) * t;
}

float PlayerNetwork::TargetSpeed(engine::Vec2 move, bool sprint) {
    // Only whether there is input counts, not how much: a move of (0.1, 0) gives the same speed as
    // (1, 0), and sprint without input still gives 0.
    if (move.x * move.x + move.y * move.y <= 0.0f) return 0.0f;
    return sprint ? kSprintSpeed : kWalkSpeed;
}

std::optional<uint64_t> PlayerNetwork::SpawnCarClient(const std::string& text) {
    // Without a "_" find returns npos and substr takes the whole text, so "12_3" and "12" both
    // give 12.
    std::string id = text.substr(0, text.find('_'));
    // The largest 64-bit value has 20 digits, so a longer id is refused before parsing; leading
    // zeros count toward the 20.
    if (id.empty() || id.size() > 20) return std::nullopt;
    uint64_t value = 0;
    for (char c : id) {
        if (c < '0' || c > '9') return std::nullopt;
        uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tested before multiplying, because unsigned overflow would wrap silently into some other
        // id. At value 1844674407370955161 a digit 5 still passes and a 6 is refused.
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

GameNetworkManager* PlayerNetwork::Manager() const { return GameNetworkManager::Of(layer()); }

// Hiding the tag's parent also hides whatever sits beside the label; a tag without a parent is its
// own holder.
engine::GameObject* PlayerNetwork::NameTagHolder() const {
    if (!NameTag) return nullptr;
    auto* parent = NameTag->transform().parent();
    return parent ? &parent->gameObject() : &NameTag->gameObject();
}

std::string PlayerNetwork::PlayerName() const {
    // data stays null until Start, so an earlier call looks the user data up; with none found the
    // name is empty.
    auto* user = data ? data : Instance::Find<Solvane::Data::UserData>();
    return griya::net::CapText(user ? user->PlayerName : std::string(), griya::net::kMaxNameLength);
}

void PlayerNetwork::Awake() {
    OnRPCCallback.Add(this, [this](const std::string& key, const RPCValue& value) { onRPCCallback(key, value); });
    // OnNetworkSpawn binds only a rig it had to find itself, so with Awake running first the ride
    // listeners are not added twice.
    if (Player) BindRig();
}

void PlayerNetwork::BindRig() {
    if (!PlayerSkins) PlayerSkins = Player->GetComponent<PlayerSkinController>();
    Player->OnRideCar.Add(this, [this] { SendMeRPC("TogglePlayerVisual", false); });
    Player->OnLeaveCar.Add(this, [this] {
        if (auto* t = GetComponent<ClientNetworkTransform>())
            if (auto* body = Player->ActiveBody())
                t->Teleport(body->position(), body->rotation(), transform().localScale());
        // Sent after the teleport, so the visual is turned back on only once the networked
        // transform has been given the body's place.
        SendMeRPC("TogglePlayerVisual", true);
    });
}

void PlayerNetwork::OnNetworkSpawn() {
    auto* manager = Manager();
    // The player this peer owns drives the scene's rig; every other one is a puppet, which
    // still reads the skins the rig knows to dress its doll.
    if (manager && !Player && IsOwner())
        if ((Player = manager->LocalRig())) BindRig();
    if (!PlayerSkins) {
        auto* rig = manager ? manager->LocalRig() : nullptr;
        PlayerSkins = rig ? rig->GetComponent<PlayerSkinController>() : PlayerSkinController::Main();
    }
    if (manager && manager->MainCamera && PlayerUICanvas)
        if (auto* face = PlayerUICanvas->gameObject().GetComponent<Billboard>()) face->Cam = manager->MainCamera;
    if (manager && Player) {
        if (manager->PlayerLocomotionMenu) Player->ControlMenu = manager->PlayerLocomotionMenu;
        if (manager->MainCamera)
            if (auto* probe = Player->GetComponent<PlayerInteractionController>()) probe->Cam = manager->MainCamera;
    }
    if (auto* l = layer()) {
        // The ids are kept because OnNetworkDespawn needs them to remove these listeners.
        joined_ = l->OnClientConnectedCallback.Add(this, [this](griya::net::ClientId c) { OnPlayerJoined(c); });
        left_ = l->OnClientDisconnectCallback.Add(this, [this](griya::net::ClientId c) { OnPlayerLeave(c); });
    }
    if (auto* holder = NameTagHolder()) holder->SetActive(!IsOwner());
    ChatUI = Instance::Find<NetworkChatUI>();
    // The rest is for the owner alone: a puppet must not pick a spawn point, publish a name or car
    // request, or listen to the local menus.
    if (!IsOwner()) return;
    if (manager)
        if (auto* point = manager->getRandomSpawnPoints()) {
            spawnPoint = point;
            transform().SetPositionAndRotation(point->position(), point->rotation());
            // The rig has to move too: Update copies its body onto this object each frame, so a
            // rig left behind would pull the player back from the spawn point.
            if (Player) Player->Snap(point->position(), point->rotation());
        }
    SendMeRPC("NameTag", PlayerName());
    engine::Ref<PlayerNetwork> self(this);
    Delay::NextFrame(
        [self] {
            if (!self) return;
            // The current skin goes out first; the listener added next passes on later changes.
            self->SendSkin();
            if (self->PlayerSkins)
                self->skin_ = self->PlayerSkins->OnSkinChanged.Add(
                    self.get(), [p = self.get()](const PlayerSkin& skin) { p->SendMeRPC("ChangeSkin", skin.Key); });
            // The spawn point's place among its siblings goes into the car text, 0 without a
            // point. Client 7 at the third point sends "7_2", of which SpawnCarClient reads only
            // the 7.
            int index = self->spawnPoint ? self->spawnPoint->GetSiblingIndex() : 0;
            self->SendServerRPC("SpawnCar", std::to_string(self->OwnerClientId()) + "_" + std::to_string(index));
            auto* m = self->Manager();
            if (m && m->ChangePlayerCamBtn) {
                // Earlier listeners are dropped so that one press switches the view once, even if
                // the button was bound before.
                m->ChangePlayerCamBtn->onClick.RemoveAllListeners();
                engine::Ref<PlayerController> rig = self->Player;
                m->ChangePlayerCamBtn->onClick.AddListener([rig] {
                    if (rig) rig->SwitchPOV();
                });
                m->ChangePlayerCamBtn->gameObject().SetActive(true);
            }
        },
        this);
    if (auto* settings = Instance::Find<SettingsMenu>())
        nickname_ = settings->OnNicknameChanged.Add(this, [this](const std::string& n) { OnNicknameChanged(n); });
    if (ChatUI) chat_ = ChatUI->OnChatSend.Add(this, [this](const std::string& m) { OnChatSend(m); });
}

void PlayerNetwork::Start() {
    data = Instance::Find<Solvane::Data::UserData>();
    bool owner = IsOwner();
    // The parent is switched rather than the rig alone, so its other children follow. The owner
    // gets the rig and hides the doll below; other peers do the reverse.
    if (Player)
        if (auto* rig = Player->transform().parent()) rig->gameObject().SetActive(owner);
    if (ClientObject) ClientObject->SetActive(!owner);
}

void PlayerNetwork::SendSkin() {
    if (PlayerSkins && PlayerSkins->CurrentSkin) SendMeRPC("ChangeSkin", PlayerSkins->CurrentSkin->Key);
}

void PlayerNetwork::Update() {
    if (IsSpawned() && IsOwner() && Player) {
        if (auto* body = Player->ActiveBody()) transform().SetPositionAndRotation(body->position(), body->rotation());
        MoviraInputs* input = Player->IsFirstPerson ? Player->FirstPersonInput.get() : Player->ThirdPersonInput.get();
        // Ground state comes from the controller of the view in use. A missing controller counts
        // as grounded, which keeps FreeFall off.
        bool grounded = Player->IsFirstPerson ? (Player->FPController ? Player->FPController->Grounded : true)
                                              : (Player->TPController ? Player->TPController->Grounded : true);
        if (ClientAnim && input) {
            // The animator's own Speed parameter carries the blended value from frame to frame, so
            // no field is needed for it.
            float speed = ClientAnim->GetFloat("Speed");
            ClientAnim->SetFloat("Speed",
                                 NextSpeed(speed, TargetSpeed(input->move, input->sprint), engine::Time::deltaTime));
            ClientAnim->SetBool("Jump", input->jump);
            ClientAnim->SetBool("FreeFall", !grounded);
            ClientAnim->SetBool("Grounded", grounded);
        }
    }
    // Outside the owner check, because bubbles appear on puppets. The second test after the
    // subtraction closes the bubble once, in the frame where the time runs out, and brings the
    // name tag back.
    if (ChatBubbleShowTime > 0.0f) {
        ChatBubbleShowTime -= engine::Time::deltaTime;
        if (ChatBubbleShowTime <= 0.0f) {
            if (ChatBubble) ChatBubble->gameObject().SetActive(false);
            if (auto* holder = NameTagHolder()) holder->SetActive(true);
        }
    }
}

void PlayerNetwork::OnPlayerJoined(griya::net::ClientId) {
    if (!IsOwner()) return;
    // Each join makes the owner publish its name again, and a frame later its skin and whether it
    // is out of a car, so that the newcomer's puppet is brought up to date.
    SendMeRPC("NameTag", PlayerName());
    engine::Ref<PlayerNetwork> self(this);
    Delay::NextFrame(
        [self] {
            if (!self) return;
            self->SendSkin();
            self->SendMeRPC("TogglePlayerVisual", !(self->Player && self->Player->Riding));
        },
        this);
    // Id 0 stands for the host here and in the "Time" branch of onRPCCallback; the two checks must
    // agree or the hour is ignored on arrival.
    if (OwnerClientId() == 0)
        if (auto* clock = DayNightSystem::Main()) SendOtherRPC("Time", clock->CurrentHour);
}

void PlayerNetwork::OnPlayerLeave(griya::net::ClientId client) {
    engine::Log::Info("Player Leave : " + std::to_string(client));
}

void PlayerNetwork::OnNicknameChanged(const std::string& name) {
    SendMeRPC("NameTag", griya::net::CapText(name, griya::net::kMaxNameLength));
}

void PlayerNetwork::OnChatSend(const std::string& message) {
    // Goes to the others only, so a player's own message does not come back into its chat list or
    // raise a bubble over it.
    SendOtherRPC("Chat", GameChat{PlayerName(), griya::net::CapText(message, griya::net::kMaxChatLength)});
}

void PlayerNetwork::ShowBubble(const std::string& message) {
    if (!ChatBubble) return;
    ChatBubble->gameObject().SetActive(true);
    if (auto* holder = NameTagHolder()) holder->SetActive(false);
    // A new message while a bubble is up replaces the text and starts the full time again; Update
    // counts it down.
    ChatBubbleShowTime = kChatBubbleSeconds;
    griya::net::SetPlainText(ChatBubble.get(), message);
    // The child at index 1 repeats the message if it has a label; SetPlainText ignores the null
    // that a child without a Text gives.
    if (ChatBubble->transform().childCount() > 1)
        griya::net::SetPlainText(ChatBubble->transform().GetChild(1)->gameObject().GetComponent<engine::ui::Text>(),
                                 message);
}

void PlayerNetwork::SpawnCar(const std::string& text) {
    auto* l = layer();
    // The request may reach peers that are not the server; they stop here, so the car is made in
    // one place.
    if (!l || !l->IsServer()) return;
    auto client = SpawnCarClient(text);
    // The id in the text proves nothing by itself, so it has to equal the owner of the object the
    // request came through.
    if (!client || *client != OwnerClientId()) return;
    const auto& ids = l->ConnectedClientsIds();
    if (std::find(ids.begin(), ids.end(), *client) == ids.end()) return;
    if (spawnedCar_) return;  // one car per player
    auto* player = l->PlayerObject(*client);
    if (!player || CarTemplate.empty()) return;
    // Beside the player, not on it: a car made where the player stands holds the player inside
    // its body.
    const engine::Quat facing = player->transform().rotation();
    // The rotation turns the sideways offset into world space: with no rotation, a player at (10,
    // 0, 5) gets the car at (13, 0, 5).
    const engine::Vec3 beside = player->transform().position() + facing * engine::Vec3(kCarSideOffset, 0.0f, 0.0f);
    auto* car = l->Spawn(CarTemplate, *client, beside, facing);
    if (car) spawnedCar_ = car->GetComponent<CarNetwork>();
}

// The value is a variant, so each branch takes it with get_if and does nothing when the type is
// not the one its key calls for. An unknown key is ignored.
void PlayerNetwork::onRPCCallback(const std::string& key, const RPCValue& value) {
    if (key == "ChangeSkin") {
        auto* skinKey = std::get_if<std::string>(&value);
        if (!skinKey || !PlayerSkins || !ClientDoll) return;
        for (auto& ref : PlayerSkins->SkinRefs)
            if (const PlayerSkin* skin = ref.get(); skin && skin->Key == *skinKey) {
                ClientDoll->SetSkin(*skin);
                return;
            }
        // An unknown key keeps the skin the doll wears.
    } else if (key == "SpawnCar") {
        if (auto* text = std::get_if<std::string>(&value)) SpawnCar(*text);
    } else if (key == "TogglePlayerVisual") {
        auto* shown = std::get_if<bool>(&value);
        if (!shown) return;
        bool v = *shown;
        if (ClientObject) ClientObject->SetActive(v);
        engine::Ref<PlayerNetwork> self(this);
        // The canvas is handled 5 frames later. By then the player's car may be in the manager's
        // list, where it is found by its owner id and kept in Car for later toggles and for
        // despawn.
        Delay::Frames(
            [self, v] {
                if (!self) return;
                if (!self->Car)
                    if (auto* m = self->Manager())
                        for (auto& car : m->Cars)
                            if (car && car->OwnerClientId() == self->OwnerClientId()) {
                                self->Car = car;
                                break;
                            }
                if (!self->PlayerUICanvas) return;
                if (v) {
                    // The parent comes first, because the local position set next is relative to
                    // it.
                    if (self->UIParent) self->PlayerUICanvas->SetParent(self->UIParent.get(), false);
                    self->PlayerUICanvas->SetLocalPosition({0, 0, 0});
                    self->PlayerUICanvas->gameObject().SetActive(true);
                } else if (self->Car) {
                    self->PlayerUICanvas->SetLocalPosition({0, 0, 0});
                    self->PlayerUICanvas->gameObject().SetActive(true);
                } else {
                    self->PlayerUICanvas->gameObject().SetActive(false);
                }
            },
            5, this);
    } else if (key == "NameTag") {
        if (auto* name = std::get_if<std::string>(&value))
            griya::net::SetPlainText(NameTag.get(), griya::net::CapText(*name, griya::net::kMaxNameLength));
    } else if (key == "Chat") {
        auto* chat = std::get_if<GameChat>(&value);
        if (!chat) return;
        if (!ChatUI) ChatUI = Instance::Find<NetworkChatUI>();
        // The name shown is the one this player's object carries; the claimed one only
        // while it carries none.
        std::string sender = NameTag && !NameTag->text.empty() ? NameTag->text : chat->Sender;
        // Cut again on arrival, since the limit has to hold whatever the sending peer did.
        sender = griya::net::CapText(sender, griya::net::kMaxNameLength);
        std::string message = griya::net::CapText(chat->Message, griya::net::kMaxChatLength);
        if (ChatUI) ChatUI->OnChatReceived(sender, message);
        ShowBubble(message);
    } else if (key == "Time") {
        auto* hour = std::get_if<float>(&value);
        // Only the host's own player sets the clock, and only to an hour of the day.
        if (!hour || OwnerClientId() != 0 || !std::isfinite(*hour) || *hour < 0.0f || *hour >= 24.0f) return;
        if (auto* clock = DayNightSystem::Main()) clock->CurrentHour = *hour;
    }
}

void PlayerNetwork::OnNetworkDespawn() {
    if (Player)
        if (auto* rig = Player->transform().parent()) engine::Destroy(&rig->gameObject());
    if (auto* l = layer()) {
        l->OnClientConnectedCallback.Remove(joined_);
        l->OnClientDisconnectCallback.Remove(left_);
    }
    // The id stays 0 on a puppet, which leaves OnNetworkSpawn before the nickname and chat
    // listeners are added.
    if (nickname_)
        if (auto* settings = Instance::Find<SettingsMenu>()) settings->OnNicknameChanged.Remove(nickname_);
    if (chat_ && ChatUI) ChatUI->OnChatSend.Remove(chat_);
    if (Car) engine::Runtime::Current().Destroy(Car.get());
}

GRIYA_COMPONENT(PlayerNetwork);
