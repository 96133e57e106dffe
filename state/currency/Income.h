#pragma once
// What the simulation pays the player and takes from him, as opposed to what the player
// spends (an action's Pay): rent, kiosk rent, sell tax, parking fees, side-income visits, a
// stall's sale, a mission's reward, what a sold item brings; a thief's take and its return. Each is one wallet change
// and one wallet event; the caller stores its own record in the same save group
// (GameData::SaveGroup), so money and the record it pays for land together or not at all.
// Without a wallet (a scene built without the start-up) nothing changes.
#include <cstdint>

namespace griya::state {

void EarnMoney(int64_t amount);
void LoseMoney(int64_t amount);
// Diamonds the player is given (a bought pack, a bundle's share, a gift).
void EarnDiamond(int32_t amount);
// Keeps the balance at or below `cap` (a wallet a designer bounds).
void CapMoney(int64_t cap);

}  // namespace griya::state
