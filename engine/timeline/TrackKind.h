#pragma once
// What a game registers to give a timeline track kind its behaviour: a clip behaviour made
// from each clip's authored data, whether overlapping clips blend, and optionally a mixer
// that sees every clip of the track with its weight each frame.
//
// Notifications, as the player raises them:
//   clip behaviour   OnBehaviourPlay when its clip becomes active, ProcessFrame every frame it
//                    is active, OnBehaviourPause when it stops being active or the timeline
//                    pauses, OnGraphStop when the timeline stops, OnPlayableDestroy at teardown;
//   mixer            ProcessFrame every frame the timeline plays (with all inputs, weight 0 for
//                    the inactive ones), OnBehaviourPause when the timeline pauses, OnGraphStop,
//                    OnPlayableDestroy.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/timeline/TimelineAsset.h"

namespace engine {

struct ClipFrame {
    double time = 0.0;      // seconds into the clip
    double duration = 0.0;  // the clip's duration
    float weight = 1.0f;
};

class ClipBehaviour {
public:
    virtual ~ClipBehaviour() = default;
    virtual void OnBehaviourPlay() {}
    virtual void ProcessFrame(const ClipFrame& /*frame*/, Object* /*bound*/) {}
    virtual void OnBehaviourPause() {}
    virtual void OnGraphStop() {}
    virtual void OnPlayableDestroy() {}

    // Filled by the player.
    const TimelineClip* clip = nullptr;
};

struct MixerInput {
    ClipBehaviour* behaviour = nullptr;
    ClipFrame frame;  // weight 0 while the clip is not active
    bool active = false;
};

class TrackMixer {
public:
    virtual ~TrackMixer() = default;
    virtual void ProcessFrame(const std::vector<MixerInput>& /*inputs*/, Object* /*bound*/) {}
    virtual void OnBehaviourPause() {}
    virtual void OnGraphStop() {}
    virtual void OnPlayableDestroy() {}
};

class TrackKind {
public:
    virtual ~TrackKind() = default;
    // Throws std::runtime_error for clip data it cannot use.
    virtual std::unique_ptr<ClipBehaviour> CreateClip(const TimelineClip& clip) = 0;
    // Whether overlapping clips cross-fade their weights.
    virtual bool SupportsBlending() const { return false; }
    // A mixer for the track, or null when the clips act on their own.
    virtual std::unique_ptr<TrackMixer> CreateTrackMixer(int /*inputCount*/) { return nullptr; }
};

// Track kinds by name, process-wide; the game registers its kinds once at start.
class TrackKinds {
public:
    static void Register(const std::string& name, std::function<std::unique_ptr<TrackKind>()> factory);
    static bool Has(const std::string& name);
    static std::unique_ptr<TrackKind> Make(const std::string& name);

private:
    static std::map<std::string, std::function<std::unique_ptr<TrackKind>()>>& Table();
};

}  // namespace engine
