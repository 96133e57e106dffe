#pragma once
// SDL2 sound output for the engine's audio sources. Opened by the window build; headless
// runs have no output.
namespace engine {

class Runtime;

class AudioOutput {
public:
    AudioOutput() = default;
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // False (and silence) when no audio device opens; the game runs on.
    bool Open(Runtime& runtime);
    void Close();
    bool IsOpen() const { return device_ != 0; }

private:
    unsigned device_ = 0;
    Runtime* runtime_ = nullptr;
};

}  // namespace engine
