#pragma once
// The game's conversation asset: the core library's conversation, nothing added.
#include "core/dialogue/Conversation.h"

class GameConversation : public Solvane::Gameplay::Dialogue::Conversation {};
