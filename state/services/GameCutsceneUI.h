#pragma once
// The gameplay scene's cutscene overlay (the core library's CutsceneUI).
#include "core/cutscenes/CutsceneUI.h"

namespace Solvane::Gameplay::Cutscenes {

class GameCutsceneUI : public CutsceneUI {};

}  // namespace Solvane::Gameplay::Cutscenes
