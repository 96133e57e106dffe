#pragma once
// The three timeline track kinds of cutscenes, registered with the timeline player:
//   CutsceneCameraTrack  CameraClip: poses the manager's cutscene camera; overlapping clips
//                        blend (CameraMixer) into their weight-averaged pose.
//   CutsceneShowTrack    ShowClip: the cutscene's dialogue panel is open while one plays.
//   CutsceneTextTrack    TextClip: types a talker's line into the panel in step with the
//                        clip, in the selected locale, with "PLAYER" replaced by the name.
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/timeline/TrackKind.h"

namespace Solvane::Gameplay::Cutscenes {

class CutsceneManager;

class CameraBehaviour : public engine::ClipBehaviour {
public:
    engine::Vec3 Position{0.0f};
    engine::Vec3 Rotation{0.0f};  // Euler angles in degrees
    // The clip's authored "data", read by the content rules.
    template <class V>
    void Visit(V& v) {
        v("Position", Position);
        v("Rotation", Rotation);
    }
};

class CameraMixer : public engine::TrackMixer {
public:
    void ProcessFrame(const std::vector<engine::MixerInput>& inputs, engine::Object* bound) override;
    void OnBehaviourPause() override { Reset(); }
    void OnGraphStop() override { Reset(); }
    void OnPlayableDestroy() override { Reset(); }

    engine::Vec3 defaultPosition{0.0f};
    engine::Vec3 defaultRotation{0.0f};
    bool firstFrameHappened = false;
    CutsceneManager* Manager = nullptr;

private:
    void Reset();
};

class ShowBehaviour : public engine::ClipBehaviour {
public:
    void ProcessFrame(const engine::ClipFrame& frame, engine::Object* bound) override;
    void OnBehaviourPause() override { Reset(); }
    void OnGraphStop() override { Reset(); }
    void OnPlayableDestroy() override { Reset(); }

    bool firstFrameHappened = false;
    CutsceneManager* Manager = nullptr;

private:
    void Reset();
};

class TextBehaviour : public engine::ClipBehaviour {
public:
    struct TextBehaviourTranslation {
        std::string Text;
        std::string Talker;
        std::string LocalCode = "Indonesian(id)";
        template <class V>
        void Visit(V& v) {
            v("Text", Text);
            v("Talker", Talker);
            v("LocalCode", LocalCode);
        }
    };
    std::string Text;
    std::string Talker;
    std::string DefaultLocalCode = "Indonesian(id)";
    std::vector<TextBehaviourTranslation> Translations;
    // The clip's authored "data", read by the content rules.
    template <class V>
    void Visit(V& v) {
        v("Text", Text);
        v("Talker", Talker);
        v("DefaultLocalCode", DefaultLocalCode);
        v("Translations", Translations);
    }
    CutsceneManager* Manager = nullptr;

    void ProcessFrame(const engine::ClipFrame& frame, engine::Object* bound) override;
    // The text for a locale identifier (empty: none selected), before the name is put in.
    const std::string& TextFor(const std::string& localeId) const;
    // The first ceil(fraction * length) characters of a UTF-8 text.
    static std::string Reveal(const std::string& text, double fraction);
};

class CutsceneTracks {
public:
    // Registers the three kinds with the timeline player (again is harmless).
    static void Register();
};

}  // namespace Solvane::Gameplay::Cutscenes
