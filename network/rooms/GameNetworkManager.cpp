/*
 * Opens or joins a co-op room, through the relay or directly by address and port, and takes the
 * player to the return map when the session ends. Awake applies the command line's settings, so it
 * has to run before a room is opened. Each successful path runs Enter, then the caller's callback,
 * then ShowCode, which also attaches the disconnect and stop listeners. Either listener leads to
 * Leave, which shows a notice, schedules the map load and destroys this object.
 */
#include "network/rooms/GameNetworkManager.h"

#include "network/rooms/CoopSettings.h"

#include "core/core/Delay.h"
#include "core/core/Instance.h"
#include "core/ui/MenuManager.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Runtime.h"
#include "engine/content/ComponentRegistry.h"
#include "state/session/TransitionUI.h"
#include "world/player/PlayerController.h"

void GameNetworkManager::Awake() {
    Instance::Set(this);
    // The command line's choice wins over the scene's: relay or plain, and where to.
    const CoopSettings& settings = CoopSettings::Current.Get();
    if (settings.relay) RelayMode = *settings.relay;
    // Comes after the mode is settled, because the mode decides whether the address and port
    // belong to the relay or to the direct connection.
    if (RelayMode && RelayInstance) {
        if (settings.address) RelayInstance->RelayAddress = *settings.address;
        if (settings.port) RelayInstance->RelayPort = *settings.port;
    } else {
        if (settings.address) Address = *settings.address;
        if (settings.port) Port = *settings.port;
    }
}

void GameNetworkManager::OnDestroy() {
    if (auto* layer = Layer.get()) {
        // The listeners capture this object, so they must not outlive it. An id of 0 was never
        // added or was already removed by its handler.
        if (disconnectListener_) layer->OnClientDisconnectCallback.Remove(disconnectListener_);
        if (stoppedListener_) layer->OnServerStopped.Remove(stoppedListener_);
    }
}

GameNetworkManager* GameNetworkManager::Of(const griya::net::NetworkLayer* layer) {
    // A manager whose Layer matches wins over the registered one, so with several layers each
    // player finds its own. One about to be destroyed is passed over in this search.
    if (layer)
        for (auto* m : engine::Runtime::Current().FindObjectsOfType<GameNetworkManager>(true))
            if (m->Layer.get() == layer && !m->IsDestroyPending()) return m;
    return Instance::Find<GameNetworkManager>();
}

void GameNetworkManager::Popup(const Solvane::UI::PopupDef& def) const {
    if (ShowPopup) ShowPopup(def);
    else Solvane::UI::MenuManager::Popup(def);
}

void GameNetworkManager::CreateRoom(std::function<void(const std::string&)> OnCompleted,
                                    std::function<void()> OnFailed) {
    if (RelayMode) {
        if (!RelayInstance) {
            engine::Log::Error("GameNetworkManager: relay mode without a relay");
            if (OnFailed) OnFailed();
            return;
        }
        engine::Ref<GameNetworkManager> self(this);
        RelayInstance->Create(
            [self, OnCompleted](const std::string& code) {
                // The manager may be gone when the relay answers; a success is then dropped
                // without calling OnCompleted. The failure callback does not need the manager and
                // runs either way.
                if (!self) return;
                self->Enter(code);
                if (OnCompleted) OnCompleted(code);
                self->ShowCode(code);
            },
            [OnFailed](const std::string&) {
                if (OnFailed) OnFailed();
            });
        return;
    }
    griya::net::NetworkLayer* layer = Layer.get();
    auto result =
        layer ? layer->StartHost("0.0.0.0", static_cast<uint16_t>(Port)) : griya::net::StartResult::CannotListen;
    if (result != griya::net::StartResult::Started) {
        // A port in use (another host on this machine) must not cost the player the rig.
        engine::Log::Error("Cannot host on port " + std::to_string(Port));
        if (OnFailed) OnFailed();
        return;
    }
    Enter(kLocalCode);
    if (OnCompleted) OnCompleted(kLocalCode);
    ShowCode(kLocalCode);
}

void GameNetworkManager::JoinRoom(const std::string& code, std::function<void()> OnJoined,
                                  std::function<void()> OnFailed) {
    if (RelayMode) {
        if (!RelayInstance) {
            engine::Log::Error("GameNetworkManager: relay mode without a relay");
            if (OnFailed) OnFailed();
            return;
        }
        engine::Ref<GameNetworkManager> self(this);
        RelayInstance->Join(
            code,
            [self, code, OnJoined] {
                if (!self) return;
                self->Enter(code);
                if (OnJoined) OnJoined();
                self->ShowCode(code);
            },
            [OnFailed](const std::string&) {
                if (OnFailed) OnFailed();
            });
        return;
    }
    // A direct join does not use the code passed in: Address and Port choose the host, and
    // kLocalCode is shown instead.
    griya::net::NetworkLayer* layer = Layer.get();
    auto result =
        layer ? layer->StartClient(Address, static_cast<uint16_t>(Port)) : griya::net::StartResult::CannotConnect;
    if (result != griya::net::StartResult::Started) {
        engine::Log::Error("Cannot join " + Address + ":" + std::to_string(Port));
        if (OnFailed) OnFailed();
        return;
    }
    Enter(kLocalCode);
    if (OnJoined) OnJoined();
    ShowCode(kLocalCode);
}

void GameNetworkManager::Enter(const std::string&) {
    // Reached only after a successful start, so a failed attempt keeps the single-player car. The
    // rig is left alone, as LocalRig hands it to the networked player.
    if (SinglePlayerCar) engine::Destroy(SinglePlayerCar.get());
}

PlayerController* GameNetworkManager::LocalRig() const {
    return SinglePlayerController ? SinglePlayerController->GetComponent<PlayerController>() : nullptr;
}

void GameNetworkManager::ShowCode(const std::string& code) {
    for (auto& label : RoomCodeText) {
        if (!label) continue;
        label->text = code;
        label->gameObject().SetActive(true);
    }
    griya::net::NetworkLayer* layer = Layer.get();
    // The labels are refreshed on each call, but the listeners are added once: a second pair would
    // overwrite the stored ids, and the first could no longer be removed.
    if (!layer || entered_) return;
    entered_ = true;
    disconnectListener_ = layer->OnClientDisconnectCallback.Add(
        this, [this](griya::net::ClientId client) { OnClientDisconnectCallback(client); });
    stoppedListener_ = layer->OnServerStopped.Add(this, [this](bool) { Singleton_OnServerStopped(); });
}

void GameNetworkManager::JoinSinglePlayer() { engine::Destroy(&gameObject()); }

engine::Transform* GameNetworkManager::getRandomSpawnPoints() const {
    // Null tells the networked player to stay where it was spawned.
    if (!SpawnPoints || SpawnPoints->childCount() == 0) return nullptr;
    return SpawnPoints->GetChild(engine::Random::Range(0, SpawnPoints->childCount()));
}

void GameNetworkManager::OnClientDisconnectCallback(griya::net::ClientId client) {
    griya::net::NetworkLayer* layer = Layer.get();
    // The id may be that of another client; only the loss of this peer's own connection ends the
    // session here.
    if (!layer || client != layer->LocalClientId()) return;
    layer->OnClientDisconnectCallback.Remove(disconnectListener_);
    // Zeroed so that OnDestroy does not remove the same listener again.
    disconnectListener_ = 0;
    Leave("Koneksi terputus, memuat anda kembali ke kandora.");
}

void GameNetworkManager::Singleton_OnServerStopped() {
    if (auto* layer = Layer.get()) layer->OnServerStopped.Remove(stoppedListener_);
    stoppedListener_ = 0;
    Leave("Server terputus, memuat anda kembali ke kandora.");
}

void GameNetworkManager::Leave(const std::string& text) {
    Solvane::UI::PopupDef def;
    def.type = Solvane::UI::PopupMenuType::Text;
    def.title = "Terputus";
    def.text = text;
    def.confirmText = "";
    def.cancelText = "";
    // Neither button closes the notice and the close button is off, so the player cannot dismiss
    // it while the map load is pending.
    def.confirmCloses = false;
    def.cancelCloses = false;
    def.showCloseButton = false;
    Popup(def);
    // Copied into the lambda, and Wait is given no owner, because this object is destroyed below
    // while the wait still has to run to its end.
    auto load = LoadMap;
    Delay::Wait(
        [load] {
            if (load) load(kReturnMap);
            else TransitionUI::LoadMap(kReturnMap);
        },
        kReturnDelay);
    engine::Destroy(&gameObject());
}

GRIYA_COMPONENT(GameNetworkManager);
