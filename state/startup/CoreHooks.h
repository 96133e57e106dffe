#pragma once
// The core library's hooks start-up fills, and the popups start-up and the settings show.
#include <functional>
#include <string>

namespace Solvane::Data {
class UserData;
}

namespace griya::state {

void FillCoreHooks(Solvane::Data::UserData& user);
void SetDialoguePlayerName(const std::string& name);

// A popup of kind TextButton: the confirm and cancel buttons show only when their callbacks
// are given; `onClosed` runs when the popup goes, whichever way.
struct PopupRequest {
    std::string title;
    std::string text;
    std::string confirmText = "OK";
    std::string cancelText = "Cancel";
    std::function<void()> onConfirm;
    std::function<void()> onCancel;
    std::function<void()> onClosed;
    bool showClose = true;
};
// Shows popups; the menu manager's popup by default. Tests put their own here.
std::function<void(const PopupRequest&)>& PopupPresenter();
void ShowPopup(const PopupRequest& request);

// "Gagal Terhubung": warns of possible data loss; `confirmed` runs when it is confirmed or
// closed.
void ShowConnectionFailedPopup(std::function<void()> confirmed);
// "Gagal": the interactive sign-in failed; retry or carry on.
void ShowSignInFailedPopup(std::function<void()> retry, std::function<void()> cancel);

}  // namespace griya::state
