#pragma once
// Sign-in to the local account: succeeds whenever the snapshot folder can be used (the local
// stand-in of the cloud), fails otherwise.
#include <functional>

#include "engine/platform/SignIn.h"

namespace engine::platform {

class LocalSavedGames;

class LocalSignIn : public ISignIn {
public:
    explicit LocalSignIn(const LocalSavedGames& folder) : folder_(folder) {}
    bool IsAuthenticated() const override { return authenticated_; }
    void Authenticate(Callback done) override { Attempt(std::move(done)); }
    void ManuallyAuthenticate(Callback done) override { Attempt(std::move(done)); }
    std::string PlayerId() const override { return authenticated_ ? "local" : ""; }

private:
    void Attempt(Callback done);
    const LocalSavedGames& folder_;
    bool authenticated_ = false;
};

}  // namespace engine::platform
