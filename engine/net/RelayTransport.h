#pragma once
// The transport through the relay (RelayServer.h). As host it asks for an allocation and, once
// granted, serves the clients the relay forwards, naming them by their relay slots; as client
// it joins an allocation by its code and talks to the host through the relay. The outcome of
// the request comes once, from Poll, through the ready callback: the join code (host) or ""
// (client), or a failure text.
#include <functional>
#include <memory>
#include <string>

#include "engine/net/EnetHost.h"
#include "engine/net/Transport.h"

namespace engine::net {

class RelayTransport : public Transport {
public:
    using Ready = std::function<void(bool ok, const std::string& codeOrError)>;

    static std::unique_ptr<RelayTransport> Allocate(const std::string& relayAddress, uint16_t relayPort,
                                                    int maxConnections, const std::string& connectionType,
                                                    Ready onReady);
    static std::unique_ptr<RelayTransport> Join(const std::string& relayAddress, uint16_t relayPort,
                                                const std::string& code, Ready onReady);

    // Polls the relay link until the request is answered, keeping for the next Poll whatever
    // else arrived, so nothing is lost between the answer and the layer taking over.
    void PollRequest(uint32_t waitMs = 0);

    bool ready() const { return state_ == State::Ready; }
    bool failed() const { return state_ == State::Failed; }
    const std::string& joinCode() const { return code_; }
    uint64_t allocationId() const { return allocationId_; }

    bool IsServer() const override { return server_; }
    void Send(PeerId peer, std::span<const uint8_t> data, Channel channel) override;
    void DisconnectPeer(PeerId peer) override;
    void Poll(std::vector<TransportEvent>& out, uint32_t waitMs) override;
    void Flush() override { link_.Flush(); }
    void Shutdown() override { link_.Close(); }

private:
    enum class State { Connecting, Waiting, Ready, Failed, Closed };
    void Finish(bool ok, const std::string& text);
    void OnRelayMessage(const std::vector<uint8_t>& data, std::vector<TransportEvent>& out);

    EnetHost link_;
    bool server_ = false;
    State state_ = State::Connecting;
    int maxConnections_ = 0;
    std::string connectionType_;
    std::string code_;
    uint64_t allocationId_ = 0;
    Ready onReady_;
    std::vector<uint8_t> buffer_;
    std::vector<TransportEvent> linkEvents_;
    std::vector<TransportEvent> pending_;
};

}  // namespace engine::net
