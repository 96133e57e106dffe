#pragma once
// Rooms through the relay (griya-relay): Create asks for an allocation of at most 6
// connections recorded as "dtls", starts the multiplayer layer as host over it and hands
// back the join code; Join redeems a code as typed and starts the layer as client. The
// relay's refusals and an unreachable relay come back through OnFailed with the reason.
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Component.h"
#include "engine/base/Object.h"
#include "engine/net/RelayTransport.h"
#include "network/layer/NetworkLayer.h"

class GameRelay : public engine::Behaviour {
public:
    static constexpr int kMaxConnections = 6;
    static constexpr const char* kConnectionType = "dtls";

    std::string RelayAddress = "127.0.0.1";
    int RelayPort = 7780;
    engine::Ref<griya::net::NetworkLayer> Layer;

    template <class V>
    void Visit(V& v) {
        v("RelayAddress", RelayAddress);
        v("RelayPort", RelayPort);
        v("Layer", Layer);
    }

    void Create(std::function<void(const std::string& joinCode)> OnConnected,
                std::function<void(const std::string& error)> OnFailed);
    void Join(const std::string& code, std::function<void()> OnJoined,
              std::function<void(const std::string& error)> OnFailed);

    bool Busy() const { return pending_ != nullptr; }
    void Update() override;

private:
    std::unique_ptr<engine::net::RelayTransport> pending_;
    bool hosting_ = false;
    bool answered_ = false;
    bool ok_ = false;
    std::string answer_;
    std::function<void(const std::string&)> onCreated_;
    std::function<void()> onJoined_;
    std::function<void(const std::string&)> onFailed_;
};
