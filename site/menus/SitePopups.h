#pragma once
// The popups the site's paid actions share: the failed-payment popup whose "Topup Yuk" opens
// the store on its money panel (then runs `afterTopUp`, which closes the asking menu).
#include <functional>
#include <string>

namespace griya::site {

constexpr int kMoneyPanel = 3;

void OpenMoneyTopUp();
void NotEnoughMoneyPopup(const std::string& title, const std::string& text, std::function<void()> afterTopUp = {});

}  // namespace griya::site
