#pragma once
// Where the player hears from (usually on the camera). The first active, enabled listener
// is used; with none, positional sounds are heard at full gain. volume scales everything;
// pause holds every sound where it is.
#include "engine/base/Component.h"

namespace engine::audio {

class AudioListener : public Behaviour {
public:
    template <class V>
    void Visit(V&) {}

    static float volume();
    static void SetVolume(float v);
    static bool pause();
    static void SetPause(bool p);
};

}  // namespace engine::audio
