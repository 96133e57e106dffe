#pragma once
// The gameplay scene's cutscene service (the core library's CutsceneManager).
#include "core/cutscenes/CutsceneManager.h"

namespace Solvane::Gameplay::Cutscenes {

class GameCutsceneManager : public CutsceneManager {};

}  // namespace Solvane::Gameplay::Cutscenes
