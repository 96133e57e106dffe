/*
 * Plays the audio service's voices through an SDL device. Open starts the device, Sync replaces
 * voices_ once a frame, and the device thread enters through Callback, which mixes the list and
 * advances its cursors. Both threads touch voices_ only under mutex_, and Sync carries the
 * advanced cursors over to the new list by voice id.
 */
#include "engine/window/AudioOutput.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include <SDL.h>

#include "engine/base/Frame.h"
#include "engine/base/Log.h"

namespace engine {

AudioOutput::~AudioOutput() { Close(); }

bool AudioOutput::Open(Runtime& runtime) {
    // Set before the early return, so a second Open switches to another runtime while keeping the
    // device.
    runtime_ = &runtime;
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Sound: no audio (") + SDL_GetError() + ")");
        return false;
    }
    ownsAudio_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioOutput::Callback;
    want.userdata = this;
    // The final 0 allows no format changes: SDL converts if the hardware differs, so Callback can
    // count on stereo floats at kSampleRate.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        Log::Warning(std::string("Sound: no audio device (") + SDL_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsAudio_ = false;
        return false;
    }
    // SDL opens a device paused; callbacks start here.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

// The device is closed before mutex_ is taken. Callback locks the same mutex, so waiting for it
// while holding the lock would deadlock.
void AudioOutput::Close() {
    if (device_) SDL_CloseAudioDevice(device_);  // waits for a running callback to end
    device_ = 0;
    if (ownsAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsAudio_ = false;
    std::lock_guard<std::mutex> lock(mutex_);
    voices_.clear();
}

void AudioOutput::Sync() {
    if (!device_ || !runtime_) return;
    auto* service = runtime_->Find<audio::AudioService>();
    std::vector<audio::MixVoice> now;
    // A paused or absent service leaves the list empty, which silences everything; after a pause,
    // voices start again from the service's cursor.
    if (service && !service->paused) now = service->MixVoices();
    // Taken only after the service has been asked, so the device thread is not kept waiting for
    // that work.
    std::lock_guard<std::mutex> lock(mutex_);
    std::unordered_map<uint64_t, double> cursors;
    for (const Voice& v : voices_) cursors[v.mix.id] = v.cursor;
    std::vector<Voice> next;
    next.reserve(now.size());
    for (const audio::MixVoice& m : now) {
        if (!m.clip) continue;
        auto it = cursors.find(m.id);
        // a voice already sounding keeps the device's position; a new one starts at the service's
        next.push_back(Voice{m, it != cursors.end() ? it->second : static_cast<double>(m.cursor)});
    }
    voices_.swap(next);
}

void AudioOutput::Mix(std::vector<Voice>& voices, float* out, int frames, int sampleRate) {
    // Voices are added onto the buffer, so it must start at silence, also when there are none.
    std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
    const double dt = 1.0 / sampleRate;
    for (Voice& v : voices) {
        const audio::AudioClip* clip = v.mix.clip;
        if (!clip || clip->samples.empty() || clip->sampleRate <= 0) continue;
        const double length = static_cast<double>(clip->samples.size()) / clip->sampleRate;
        float gain = std::clamp(v.mix.gain, 0.0f, 1.0f);
        float pan = std::clamp(v.mix.pan, -1.0f, 1.0f);
        // equal-power pan
        float angle = (pan + 1.0f) * 0.25f * 3.14159265f;
        // Pan -1 gives angle 0, left only; pan 0 gives a quarter of pi, about 0.707 on each side;
        // pan 1 gives half of pi, right only.
        float gl = gain * std::cos(angle), gr = gain * std::sin(angle);
        double rate = std::clamp(static_cast<double>(v.mix.pitch), 0.05, 8.0);
        for (int i = 0; i < frames; ++i) {
            if (v.cursor >= length) {
                if (!v.mix.loop) break;
                // Keeps the overshoot past the end, so a loop does not drift in time.
                v.cursor = std::fmod(v.cursor, length);
            }
            double pos = v.cursor * clip->sampleRate;
            size_t i0 = static_cast<size_t>(pos);
            // The neighbour for interpolation after the last sample is the first one in a loop,
            // else the last sample again.
            size_t i1 = i0 + 1 < clip->samples.size() ? i0 + 1 : (v.mix.loop ? 0 : i0);
            float frac = static_cast<float>(pos - static_cast<double>(i0));
            float s = clip->samples[i0] * (1.0f - frac) + clip->samples[i1] * frac;
            out[2 * i] += s * gl;
            out[2 * i + 1] += s * gr;
            // The cursor is in seconds, so the clip's rate and the output rate may differ; at
            // 48000 and pitch 2 it moves 1/24000 s a frame.
            v.cursor += dt * rate;
        }
    }
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);  // many voices must not wrap
}

void AudioOutput::Callback(void* self, uint8_t* stream, int bytes) {
    auto* me = static_cast<AudioOutput*>(self);
    // A stereo float frame is 8 bytes, so 8192 bytes hold 1024 frames.
    int frames = bytes / static_cast<int>(sizeof(float) * 2);
    std::lock_guard<std::mutex> lock(me->mutex_);
    Mix(me->voices_, reinterpret_cast<float*>(stream), frames, kSampleRate);
}

}  // namespace engine
