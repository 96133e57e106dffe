/*
 * Carries one relay request at a time from asking to a running layer. Create and Join store their
 * callbacks, open a pending transport and call Update at once; later Update calls poll it until
 * the answer has been noted. The answer lambdas only record the result, and Update acts on it
 * afterwards, so the transport is moved into the multiplayer layer outside its own callback.
 */
#include "network/rooms/GameRelay.h"

#include "engine/base/Log.h"
#include "engine/content/ComponentRegistry.h"

void GameRelay::Create(std::function<void(const std::string&)> OnConnected,
                       std::function<void(const std::string&)> OnFailed) {
    // A request made while another is pending is dropped and neither of its callbacks runs; Busy
    // tells the caller beforehand.
    if (pending_) return;
    hosting_ = true;
    // Cleared before the request goes out, or Update would act on the previous request's answer.
    answered_ = false;
    onCreated_ = std::move(OnConnected);
    onFailed_ = std::move(OnFailed);
    pending_ = engine::net::RelayTransport::Allocate(RelayAddress, static_cast<uint16_t>(RelayPort), kMaxConnections,
                                                     kConnectionType, [this](bool ok, const std::string& text) {
                                                         answered_ = true;
                                                         ok_ = ok;
                                                         answer_ = text;
                                                     });
    Update();
}

void GameRelay::Join(const std::string& code, std::function<void()> OnJoined,
                     std::function<void(const std::string&)> OnFailed) {
    if (pending_) return;
    hosting_ = false;
    answered_ = false;
    onJoined_ = std::move(OnJoined);
    onFailed_ = std::move(OnFailed);
    pending_ = engine::net::RelayTransport::Join(RelayAddress, static_cast<uint16_t>(RelayPort), code,
                                                 [this](bool ok, const std::string& text) {
                                                     answered_ = true;
                                                     ok_ = ok;
                                                     answer_ = text;
                                                 });
    Update();
}

void GameRelay::Update() {
    if (!pending_) return;
    pending_->PollRequest();
    if (!answered_) return;
    // Moving pending_ out leaves it null, so a callback that calls Create or Join again starts a
    // new request instead of being dropped. The failure callback is moved out too, so that new
    // request can store its own.
    auto transport = std::move(pending_);
    auto fail = std::move(onFailed_);
    if (!ok_) {
        engine::Log::Error("Relay: " + answer_);
        if (fail) fail(answer_);
        return;
    }
    griya::net::NetworkLayer* layer = Layer.get();
    if (!layer) {
        engine::Log::Error("Relay: no multiplayer layer to start");
        if (fail) fail("no multiplayer layer");
        return;
    }
    if (hosting_) {
        // Read before the moves below, which leave transport null.
        std::string code = transport->joinCode();
        if (layer->StartHost(std::move(transport)) != griya::net::StartResult::Started) {
            engine::Log::Error("Relay: the multiplayer layer did not start as host");
            if (fail) fail("the multiplayer layer did not start");
            return;
        }
        if (auto done = std::move(onCreated_)) done(code);
    } else {
        if (layer->StartClient(std::move(transport)) != griya::net::StartResult::Started) {
            engine::Log::Error("Relay: the multiplayer layer did not start as client");
            if (fail) fail("the multiplayer layer did not start");
            return;
        }
        if (auto done = std::move(onJoined_)) done();
    }
}

GRIYA_COMPONENT(GameRelay);
