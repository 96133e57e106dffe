/*
 * Signs in locally by testing whether the save folder can be used: the result is stored in
 * authenticated_ at once, while the callback gets its status later through the main-thread queue.
 */
#include "engine/platform/SignIn.h"

#include "engine/base/Log.h"
#include "engine/platform/LocalSavedGames.h"
#include "engine/platform/LocalSignIn.h"
#include "engine/platform/MainThread.h"

namespace engine::platform {

const char* ToString(SignInStatus status) {
    switch (status) {
        case SignInStatus::Success: return "Success";
        case SignInStatus::Canceled: return "Canceled";
        case SignInStatus::Failed: return "Failed";
    }
    return "Unknown";
}

void LocalSignIn::Attempt(Callback done) {
    std::string error;
    authenticated_ = folder_.Usable(&error);
    if (!authenticated_) Log::Warning("Local sign-in failed: " + error);
    SignInStatus s = authenticated_ ? SignInStatus::Success : SignInStatus::Failed;
    // Posted even though the answer is known, so the callback never runs inside the caller's own
    // call.
    PostToMainThread([done = std::move(done), s] {
        if (done) done(s);
    });
}

}  // namespace engine::platform
