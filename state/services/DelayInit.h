#pragma once
// The gameplay scene's delay service (the core library's Delay, as a game-side component).
#include "core/core/Delay.h"

namespace Wiskara::Gameplay {

class DelayInit : public ::Delay {};

}  // namespace Wiskara::Gameplay
