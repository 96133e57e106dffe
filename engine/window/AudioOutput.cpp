#include "engine/window/AudioOutput.h"

#include <SDL.h>

#include "engine/base/Log.h"

namespace engine {

AudioOutput::~AudioOutput() { Close(); }

bool AudioOutput::Open(Runtime& runtime) {
    runtime_ = &runtime;
    return false;  // the mixer arrives with the audio module
}

void AudioOutput::Close() {
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
}

}  // namespace engine
