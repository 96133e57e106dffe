#pragma once
// The opening of the gameplay scene. A first open plays the opening cutscene once the language
// choice leads on (at once when no choice is shown), then starts the music and opens the
// welcome panel, which consumes the first open. A later open shows what is new when the
// version changed (the welcome menu compares and stores it) and starts the music.
#include <functional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/base/Component.h"

class FirstGameCutscene : public engine::Behaviour {
public:
    std::string Cutscene;  // content/timelines key
    engine::Ref<engine::audio::AudioSource> BGMusic;

    template <class V>
    void Visit(V& v) {
        v("Cutscene", Cutscene);
        v("BGMusic", BGMusic);
    }

    void Start() override;
    // Plays the cutscene, then runs `then` (the welcome panel) with the music started.
    void PlayOpening(std::function<void()> then);

private:
    void StartMusic();
};
