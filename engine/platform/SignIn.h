#pragma once
// Sign-in to the games service: a silent attempt at start-up and an interactive one when the
// player asks. Answers come on the main thread.
#include <functional>
#include <string>

namespace engine::platform {

enum class SignInStatus { Success, Canceled, Failed };

const char* ToString(SignInStatus status);

class ISignIn {
public:
    using Callback = std::function<void(SignInStatus)>;
    virtual ~ISignIn() = default;
    virtual bool IsAuthenticated() const = 0;
    virtual void Authenticate(Callback done) = 0;             // silent
    virtual void ManuallyAuthenticate(Callback done) = 0;     // the player asked
    virtual std::string PlayerId() const = 0;
};

}  // namespace engine::platform
