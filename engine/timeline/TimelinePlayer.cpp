/*
 * Plays a timeline asset by building a graph of clip behaviours and track mixers and feeding them
 * the current time. Play builds the graph, Update advances the clock and evaluates it, and Stop,
 * OnDestroy or another Play tears it down. The graph keeps raw pointers to tracks and clips inside
 * the asset, so the asset must stay alive and its vectors unchanged while a graph exists. A clip's
 * active flag pairs its play and pause notifications, and the callbacks may call back into the
 * player.
 */
#include "engine/timeline/TimelinePlayer.h"

#include <algorithm>

#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"

namespace engine {

GRIYA_COMPONENT(TimelinePlayer);

TimelinePlayer::~TimelinePlayer() = default;

// The weight is a product of the authored eases and, on blending tracks, the cross-fades with
// overlapping clips. With a 2 second easeIn, half a second into the clip gives 0.25.
float TimelinePlayer::ClipWeight(const TimelineTrack& track, size_t clipIndex, double t, bool blends, double timelineEnd) {
    const TimelineClip& c = track.clips[clipIndex];
    // Active in [start, end); a clip that reaches the timeline's end is also active there, so
    // the last evaluation shows its final state.
    bool inside = t >= c.start && (t < c.end() || (t >= timelineEnd && c.end() >= timelineEnd));
    if (!inside) return 0.0f;
    double w = 1.0;
    double local = t - c.start;
    double remaining = c.end() - t;
    if (c.easeIn > 0.0 && local < c.easeIn) w *= local / c.easeIn;
    if (c.easeOut > 0.0 && remaining < c.easeOut) w *= remaining / c.easeOut;
    if (blends) {
        double blendIn = 0.0, blendOut = 0.0;
        for (size_t j = 0; j < track.clips.size(); ++j) {
            if (j == clipIndex) continue;
            const TimelineClip& o = track.clips[j];
            // Equal starts are settled by index, so of two such clips one counts as fading in and
            // the other as fading out.
            bool earlier = o.start < c.start || (o.start == c.start && j < clipIndex);
            // Clips at 0 to 4 and 3 to 6 overlap for 1 second, so at 3.5 both weigh 0.5. The inner
            // min limits the overlap to this clip's own length when the other outlasts it.
            if (earlier && o.end() > c.start) blendIn = std::max(blendIn, std::min(o.end(), c.end()) - c.start);
            if (!earlier && o.start < c.end()) blendOut = std::max(blendOut, c.end() - std::max(o.start, c.start));
        }
        if (blendIn > 0.0 && local < blendIn) w *= local / blendIn;
        if (blendOut > 0.0 && remaining < blendOut) w *= remaining / blendOut;
    }
    return static_cast<float>(std::clamp(w, 0.0, 1.0));
}

void TimelinePlayer::Play(std::shared_ptr<const TimelineAsset> asset) {
    // The old graph points into the old asset, so it has to be torn down before asset_ is
    // replaced.
    if (state_ != PlayState::Stopped) Stop();
    asset_ = std::move(asset);
    if (!asset_) return;
    Build();
    time_ = 0.0;
    firstFrame_ = true;
    state_ = PlayState::Playing;
    played.Invoke();
}

void TimelinePlayer::Build() {
    graph_.clear();
    for (const auto& track : asset_->tracks) {
        if (track.muted) continue;
        auto kind = TrackKinds::Make(track.kind);
        if (!kind) {
            Log::Error("Timeline " + asset_->key + ": unknown track kind " + track.kind);
            continue;
        }
        BuiltTrack built;
        built.track = &track;
        built.blends = kind->SupportsBlending();
        for (size_t i = 0; i < track.clips.size(); ++i) {
            try {
                auto behaviour = kind->CreateClip(track.clips[i]);
                if (!behaviour) continue;
                behaviour->clip = &track.clips[i];
                // Clips that fail to build are skipped, so the index into the asset's clips is
                // stored; the position in built.clips may differ.
                built.clips.push_back({std::move(behaviour), i, false});
            } catch (const std::exception& e) {
                Log::Error("Timeline " + asset_->key + ", track " + track.name + ": clip left out: " + e.what());
            }
        }
        // Made after the clips so that the count covers just those that were built.
        built.mixer = kind->CreateTrackMixer(static_cast<int>(built.clips.size()));
        built.kind = std::move(kind);
        graph_.push_back(std::move(built));
    }
}

void TimelinePlayer::Pause() {
    if (state_ != PlayState::Playing) return;
    state_ = PlayState::Paused;
    for (auto& t : graph_) {
        for (auto& c : t.clips) {
            if (c.active) {
                // Clearing the flag makes the next evaluation send OnBehaviourPlay again, which is
                // how clips restart after Resume.
                c.active = false;
                c.behaviour->OnBehaviourPause();
            }
        }
        if (t.mixer) t.mixer->OnBehaviourPause();
    }
    paused.Invoke();
}

void TimelinePlayer::Resume() {
    if (state_ != PlayState::Paused) return;
    state_ = PlayState::Playing;
    played.Invoke();
}

void TimelinePlayer::Stop() {
    if (state_ == PlayState::Stopped) return;
    // Set before the teardown, so a notification that calls Stop again returns at once.
    state_ = PlayState::Stopped;
    Teardown();
    stopped.Invoke();
}

void TimelinePlayer::Teardown() {
    // Moved out first: a notification that plays or stops again must not see this graph.
    auto graph = std::move(graph_);
    graph_.clear();
    for (auto& t : graph) {
        for (auto& c : t.clips) {
            if (c.active) {
                c.active = false;
                c.behaviour->OnBehaviourPause();
            }
        }
    }
    // Separate passes let every behaviour hear the graph stop before the first one is told it is
    // destroyed.
    for (auto& t : graph) {
        if (t.mixer) t.mixer->OnGraphStop();
        for (auto& c : t.clips) c.behaviour->OnGraphStop();
    }
    for (auto& t : graph) {
        if (t.mixer) t.mixer->OnPlayableDestroy();
        for (auto& c : t.clips) c.behaviour->OnPlayableDestroy();
    }
}

// Nothing is applied until the next evaluation. Clearing firstFrame_ means the next Update adds
// its delta to t.
void TimelinePlayer::SetTime(double t) { time_ = std::max(0.0, t); firstFrame_ = false; }

void TimelinePlayer::Evaluate() {
    if (state_ == PlayState::Stopped) return;
    EvaluateAt(std::min(time_, duration()));
}

void TimelinePlayer::EvaluateAt(double t) {
    double end = duration();
    for (auto& built : graph_) {
        Object* bound = ResolveBinding(built.track->binding);
        std::vector<MixerInput> inputs;
        inputs.reserve(built.clips.size());
        for (auto& c : built.clips) {
            const TimelineClip& clip = built.track->clips[c.index];
            float w = ClipWeight(*built.track, c.index, t, built.blends, end);
            // Worked out apart from the weight, because an active clip can weigh 0, as at the
            // first instant of an ease-in.
            bool inside = t >= clip.start && (t < clip.end() || (t >= end && clip.end() >= end));
            if (inside && !c.active) {
                c.active = true;
                c.behaviour->OnBehaviourPlay();
            } else if (!inside && c.active) {
                c.active = false;
                c.behaviour->OnBehaviourPause();
            }
            ClipFrame frame{t - clip.start, clip.duration, inside ? w : 0.0f};
            if (c.active) c.behaviour->ProcessFrame(frame, bound);
            // Inactive clips are passed too, with weight 0, so a mixer's input positions stay the
            // same from frame to frame.
            inputs.push_back({c.behaviour.get(), frame, c.active});
        }
        if (built.mixer) built.mixer->ProcessFrame(inputs, bound);
    }
}

void TimelinePlayer::SetBinding(const std::string& key, Object* object) { bindings_[key] = Ref<Object>(object); }

Object* TimelinePlayer::ResolveBinding(const std::string& key) const {
    if (key.empty()) return &gameObject();
    // A key that was set wins even when its object resolves to null; the search by name is for
    // keys that were not set.
    if (auto it = bindings_.find(key); it != bindings_.end()) return it->second.get();
    return GameObject::Find(key);
}

void TimelinePlayer::Update() {
    if (state_ != PlayState::Playing) return;
    // The first update shows time 0 instead of skipping ahead by a frame's delta.
    if (firstFrame_)
        firstFrame_ = false;
    else
        time_ += Time::deltaTime;
    double end = duration();
    EvaluateAt(std::min(time_, end));
    // The state is tested again because a callback during evaluation may have paused or stopped
    // the player. With an end of 5, a clock at 5.02 is evaluated at 5 before stopping.
    if (state_ == PlayState::Playing && time_ >= end) Stop();
}

// Releases the graph as Stop does, but without invoking stopped.
void TimelinePlayer::OnDestroy() {
    if (state_ != PlayState::Stopped) {
        state_ = PlayState::Stopped;
        Teardown();
    }
}

}  // namespace engine
