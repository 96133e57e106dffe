#pragma once
// The gameplay scene places the game's own kinds of the core library's services, so that
// the scene holds game-side component types. They add nothing, except SoundManager, which
// starts the sound service when it is created.
#include "core/audio/AudioManager.h"
#include "core/core/Delay.h"
#include "core/cutscenes/CutsceneManager.h"
#include "core/cutscenes/CutsceneUI.h"
#include "core/dialogue/DialogueManager.h"
#include "core/missions/MissionManager.h"
#include "core/ui/GameNotif.h"
#include "core/ui/Menu.h"
#include "core/ui/ParticleBurst.h"
#include "core/ui/PopupMenu.h"

namespace Wiskara::Gameplay {

class DelayInit : public ::Delay {};
class DialogueMenu : public Solvane::Gameplay::Dialogue::DialogueManager {};
class GameMenu : public Solvane::UI::Menu {};
class GamePopup : public ::PopupMenu {};
class GameMissionManager : public Solvane::Gameplay::Missions::MissionManager {};

}  // namespace Wiskara::Gameplay

namespace Solvane::Gameplay::Cutscenes {

class GameCutsceneManager : public CutsceneManager {};
class GameCutsceneUI : public CutsceneUI {};

}  // namespace Solvane::Gameplay::Cutscenes

class SoundManager : public AudioManager {
public:
    void Awake() override;
};

class InGameNotif : public Solvane::UI::GameNotif {};
class UIParticleBurst : public Solvane::UI::ParticleBurst {};
