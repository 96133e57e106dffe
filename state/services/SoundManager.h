#pragma once
// The gameplay scene's sound service: the core library's AudioManager, which starts the
// sound service when it is created.
#include "core/audio/AudioManager.h"

class SoundManager : public AudioManager {
public:
    void Awake() override;
};
