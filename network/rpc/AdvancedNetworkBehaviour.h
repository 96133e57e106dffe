#pragma once
// A networked behaviour that talks through keyed calls: three families of sends (to the
// peers but the owner, to the peers but the sender, to the server), each with no value or a
// value of six kinds, and one event, OnRPCCallback, that every received call is raised on
// with its key and value. Sends made while no room runs are dropped; the sender's own copy
// is never raised; only the owner may send (the host checks again and drops what is not).
#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/Event.h"
#include "network/layer/NetworkBehaviour.h"
#include "network/rpc/RPCValue.h"

class AdvancedNetworkBehaviour : public griya::net::NetworkBehaviour {
public:
    static constexpr const char* kOwnerOnlyError = "Only the owner can invoke a ServerRpc that requires ownership!";

    // Key (an absent key arrives as ""), value (none for a call without one).
    engine::Event<const std::string&, const RPCValue&> OnRPCCallback;

    void SendOtherRPC(const std::string& key) { Send(RPCFamily::Other, key, RPCKind::None, {}); }
    void SendOtherRPC(const std::string& key, int32_t v) { Send(RPCFamily::Other, key, RPCKind::Int, v); }
    void SendOtherRPC(const std::string& key, float v) { Send(RPCFamily::Other, key, RPCKind::Float, v); }
    void SendOtherRPC(const std::string& key, const std::optional<std::string>& v) {
        SendText(RPCFamily::Other, key, v);
    }
    void SendOtherRPC(const std::string& key, const std::string& v) { SendText(RPCFamily::Other, key, v); }
    void SendOtherRPC(const std::string& key, const char* v) { SendText(RPCFamily::Other, key, std::string(v)); }
    void SendOtherRPC(const std::string& key, uint64_t v) { Send(RPCFamily::Other, key, RPCKind::ULong, v); }
    void SendOtherRPC(const std::string& key, bool v) { Send(RPCFamily::Other, key, RPCKind::Bool, v); }
    void SendOtherRPC(const std::string& key, const GameChat& v) { Send(RPCFamily::Other, key, RPCKind::Chat, v); }

    void SendMeRPC(const std::string& key) { Send(RPCFamily::Me, key, RPCKind::None, {}); }
    void SendMeRPC(const std::string& key, int32_t v) { Send(RPCFamily::Me, key, RPCKind::Int, v); }
    void SendMeRPC(const std::string& key, float v) { Send(RPCFamily::Me, key, RPCKind::Float, v); }
    void SendMeRPC(const std::string& key, const std::optional<std::string>& v) { SendText(RPCFamily::Me, key, v); }
    void SendMeRPC(const std::string& key, const std::string& v) { SendText(RPCFamily::Me, key, v); }
    void SendMeRPC(const std::string& key, const char* v) { SendText(RPCFamily::Me, key, std::string(v)); }
    void SendMeRPC(const std::string& key, uint64_t v) { Send(RPCFamily::Me, key, RPCKind::ULong, v); }
    void SendMeRPC(const std::string& key, bool v) { Send(RPCFamily::Me, key, RPCKind::Bool, v); }
    void SendMeRPC(const std::string& key, const GameChat& v) { Send(RPCFamily::Me, key, RPCKind::Chat, v); }

    void SendServerRPC(const std::string& key) { Send(RPCFamily::Server, key, RPCKind::None, {}); }
    void SendServerRPC(const std::string& key, int32_t v) { Send(RPCFamily::Server, key, RPCKind::Int, v); }
    void SendServerRPC(const std::string& key, float v) { Send(RPCFamily::Server, key, RPCKind::Float, v); }
    void SendServerRPC(const std::string& key, const std::optional<std::string>& v) {
        SendText(RPCFamily::Server, key, v);
    }
    void SendServerRPC(const std::string& key, const std::string& v) { SendText(RPCFamily::Server, key, v); }
    void SendServerRPC(const std::string& key, const char* v) { SendText(RPCFamily::Server, key, std::string(v)); }
    void SendServerRPC(const std::string& key, uint64_t v) { Send(RPCFamily::Server, key, RPCKind::ULong, v); }
    void SendServerRPC(const std::string& key, bool v) { Send(RPCFamily::Server, key, RPCKind::Bool, v); }
    void SendServerRPC(const std::string& key, const GameChat& v) { Send(RPCFamily::Server, key, RPCKind::Chat, v); }

    std::optional<griya::net::RpcTarget> RuleFor(uint32_t callId) const override;
    bool WellFormed(uint32_t callId, std::span<const uint8_t> payload) const override;
    void InvokeRpc(uint32_t callId, griya::net::ClientId sender, std::span<const uint8_t> payload) override;

private:
    void SendText(RPCFamily family, const std::string& key, const std::optional<std::string>& v);
    void Send(RPCFamily family, const std::string& key, RPCKind kind, const RPCValue& value);
};
