#pragma once
// A timeline asset: tracks of clips laid out in time. Each clip has a start, a duration and
// the authored data of its kind (kept as JSON, read by the clip's track kind when the
// timeline is built); each track names the object it drives by a binding key.
//
//   { "key": "intro", "duration": 6,
//     "tracks": [ { "kind": "CutsceneCameraTrack", "name": "Camera", "binding": "CutsceneManager",
//                   "clips": [ { "start": 0, "duration": 3, "data": { "Position": [0, 2, -5] } } ] } ] }
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct TimelineClip {
    std::string name;
    double start = 0.0;
    double duration = 1.0;
    // Authored fade-in and fade-out of the clip's weight; overlaps with neighbouring clips
    // on a blending track cross-fade on top of these.
    double easeIn = 0.0;
    double easeOut = 0.0;
    nlohmann::json data = nlohmann::json::object();

    double end() const { return start + duration; }
    template <class V>
    void Visit(V& v) {
        v("name", name);
        v("start", start);
        v("duration", duration);
        v("easeIn", easeIn);
        v("easeOut", easeOut);
        v("data", data);
    }
};

struct TimelineTrack {
    std::string kind;     // a registered track kind
    std::string name;
    std::string binding;  // key of the bound object (see TimelinePlayer::SetBinding)
    bool muted = false;
    std::vector<TimelineClip> clips;  // sorted by start when loaded
    template <class V>
    void Visit(V& v) {
        v("kind", kind);
        v("name", name);
        v("binding", binding);
        v("muted", muted);
        v("clips", clips);
    }
};

// Designer data: content/timelines/<key>.json, one timeline a file (Definitions<T>, content
// rules: a misspelt member is an error naming it).
class TimelineAsset {
public:
    static constexpr const char* kContentPath = "timelines";

    std::string key;
    std::vector<TimelineTrack> tracks;
    // Explicit length; when absent the end of the last clip.
    std::optional<double> authoredDuration;

    double duration() const;

    template <class V>
    void Visit(V& v) {
        v("duration", authoredDuration);
        v("tracks", tracks);
    }
    // Times of 0 or more, a kind on every track, clip data an object.
    bool Validate(std::string& error) const;
    // Sorts each track's clips by start (a stable sort: authored order breaks ties).
    void SortClips();

    // Reads a document by the content rules; throws std::runtime_error naming the offending field.
    static TimelineAsset FromJson(const nlohmann::json& doc);
    // <contentDir>/timelines/<key>.json; nothing (and a log line) when it cannot be read.
    static std::optional<TimelineAsset> Load(const std::string& contentDir, const std::string& key);
};

}  // namespace engine
