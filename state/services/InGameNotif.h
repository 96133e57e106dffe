#pragma once
// The gameplay scene's notifications (the core library's GameNotif).
#include "core/ui/GameNotif.h"

class InGameNotif : public Solvane::UI::GameNotif {};
