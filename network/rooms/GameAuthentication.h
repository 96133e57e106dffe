#pragma once
// Signs the device in when the co-op scene starts: the services run in the "dev"
// environment and sign-in is anonymous, a random id made on this machine. Nothing waits for
// it; leaving the scene signs out.
#include <string>

#include "engine/base/Component.h"

class GameAuthentication : public engine::Behaviour {
public:
    static constexpr const char* kEnvironment = "dev";

    template <class V>
    void Visit(V&) {}

    const std::string& PlayerId() const { return playerId_; }
    bool SignedIn() const { return !playerId_.empty(); }

    void Awake() override;
    void OnDestroy() override;

private:
    std::string playerId_;
};
