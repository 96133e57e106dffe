#pragma once
// The core library's hooks start-up fills, and the popups start-up and the settings show.
#include <functional>
#include <string>

#include "core/ui/PopupDef.h"

namespace Solvane::Data {
class UserData;
}

namespace griya::state {

void FillCoreHooks(Solvane::Data::UserData& user);
void SetDialoguePlayerName(const std::string& name);

// Shows start-up's and the settings' popups; the menu manager's popup by default (one of
// kind Text becomes TextButton when it has a confirm or cancel callback). Tests put their
// own presenter here.
std::function<void(const Solvane::UI::PopupDef&)>& PopupPresenter();
void ShowPopup(const Solvane::UI::PopupDef& popup);

// "Gagal Terhubung": warns of possible data loss; `confirmed` runs when it is confirmed or
// closed.
void ShowConnectionFailedPopup(std::function<void()> confirmed);
// "Gagal": the interactive sign-in failed; retry or carry on.
void ShowSignInFailedPopup(std::function<void()> retry, std::function<void()> cancel);

}  // namespace griya::state
