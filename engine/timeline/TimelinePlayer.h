#pragma once
// The timeline player: a scene component that plays one timeline asset, evaluating every
// track each frame in scaled game time. Tracks drive the objects they are bound to; a
// binding key names an object given with SetBinding, else the first active game object of
// that name; an empty key binds the player's own game object.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/timeline/TimelineAsset.h"
#include "engine/timeline/TrackKind.h"

namespace engine {

enum class PlayState { Stopped, Playing, Paused };

class TimelinePlayer : public Behaviour {
public:
    ~TimelinePlayer() override;

    template <class V>
    void Visit(V&) {}

    // Starts the asset from time 0 (a timeline already playing is stopped first). Tracks of
    // an unknown kind, and clips their kind refuses, are left out with a log line.
    void Play(std::shared_ptr<const TimelineAsset> asset);
    void Pause();
    void Resume();
    // Ends the timeline: active clips pause, every behaviour gets the graph stop and is torn
    // down. Nothing happens when nothing plays.
    void Stop();

    bool isPlaying() const { return state_ == PlayState::Playing; }
    PlayState state() const { return state_; }
    double time() const { return time_; }
    double duration() const { return asset_ ? asset_->duration() : 0.0; }
    const TimelineAsset* asset() const { return asset_.get(); }

    // Moves the play head; the next evaluation happens there.
    void SetTime(double t);
    // Evaluates every track at the current time now.
    void Evaluate();

    void SetBinding(const std::string& key, Object* object);
    Object* ResolveBinding(const std::string& key) const;

    Event<> played;
    Event<> paused;
    Event<> stopped;

    // The weight of a clip at time t on its track (ease in/out, and the cross-fade with
    // overlapping neighbours when the track blends); 0 outside the clip.
    static float ClipWeight(const TimelineTrack& track, size_t clipIndex, double t, bool blends, double timelineEnd);

    void Update() override;
    void OnDestroy() override;

private:
    struct BuiltClip {
        std::unique_ptr<ClipBehaviour> behaviour;
        size_t index = 0;
        bool active = false;
    };
    struct BuiltTrack {
        const TimelineTrack* track = nullptr;
        std::unique_ptr<TrackKind> kind;
        std::unique_ptr<TrackMixer> mixer;
        std::vector<BuiltClip> clips;
        bool blends = false;
    };

    void Build();
    void Teardown();
    void EvaluateAt(double t);

    std::shared_ptr<const TimelineAsset> asset_;
    std::vector<BuiltTrack> graph_;
    std::map<std::string, Ref<Object>> bindings_;
    PlayState state_ = PlayState::Stopped;
    double time_ = 0.0;
    bool firstFrame_ = false;
};

}  // namespace engine
