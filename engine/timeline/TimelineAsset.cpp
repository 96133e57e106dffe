#include "engine/timeline/TimelineAsset.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/content/ContentFile.h"

namespace engine {
namespace {

double ReadTime(const nlohmann::json& obj, const char* field, double fallback, const std::string& where) {
    auto it = obj.find(field);
    if (it == obj.end()) return fallback;
    if (!it->is_number()) throw std::runtime_error(where + "." + field + ": expected a number");
    double v = it->get<double>();
    if (!std::isfinite(v) || v < 0.0) throw std::runtime_error(where + "." + field + ": expected a time of 0 or more");
    return v;
}

std::string ReadText(const nlohmann::json& obj, const char* field, const std::string& where) {
    auto it = obj.find(field);
    if (it == obj.end()) return {};
    if (!it->is_string()) throw std::runtime_error(where + "." + field + ": expected a text");
    return it->get<std::string>();
}

}  // namespace

double TimelineAsset::duration() const {
    if (authoredDuration) return *authoredDuration;
    double end = 0.0;
    for (const auto& t : tracks)
        for (const auto& c : t.clips) end = std::max(end, c.end());
    return end;
}

TimelineAsset TimelineAsset::FromJson(const nlohmann::json& doc) {
    if (!doc.is_object()) throw std::runtime_error("timeline: expected an object");
    TimelineAsset asset;
    asset.key = ReadText(doc, "key", "timeline");
    if (doc.contains("duration")) asset.authoredDuration = ReadTime(doc, "duration", 0.0, "timeline");
    auto tracks = doc.find("tracks");
    if (tracks == doc.end()) return asset;
    if (!tracks->is_array()) throw std::runtime_error("timeline.tracks: expected a list");
    for (size_t i = 0; i < tracks->size(); ++i) {
        const auto& tj = (*tracks)[i];
        std::string where = "timeline.tracks[" + std::to_string(i) + "]";
        if (!tj.is_object()) throw std::runtime_error(where + ": expected an object");
        TimelineTrack track;
        track.kind = ReadText(tj, "kind", where);
        if (track.kind.empty()) throw std::runtime_error(where + ".kind: missing");
        track.name = ReadText(tj, "name", where);
        track.binding = ReadText(tj, "binding", where);
        if (auto m = tj.find("muted"); m != tj.end()) {
            if (!m->is_boolean()) throw std::runtime_error(where + ".muted: expected true or false");
            track.muted = m->get<bool>();
        }
        if (auto clips = tj.find("clips"); clips != tj.end()) {
            if (!clips->is_array()) throw std::runtime_error(where + ".clips: expected a list");
            for (size_t k = 0; k < clips->size(); ++k) {
                const auto& cj = (*clips)[k];
                std::string cw = where + ".clips[" + std::to_string(k) + "]";
                if (!cj.is_object()) throw std::runtime_error(cw + ": expected an object");
                TimelineClip clip;
                clip.name = ReadText(cj, "name", cw);
                clip.start = ReadTime(cj, "start", 0.0, cw);
                clip.duration = ReadTime(cj, "duration", 1.0, cw);
                clip.easeIn = ReadTime(cj, "easeIn", 0.0, cw);
                clip.easeOut = ReadTime(cj, "easeOut", 0.0, cw);
                if (auto d = cj.find("data"); d != cj.end()) {
                    if (!d->is_object()) throw std::runtime_error(cw + ".data: expected an object");
                    clip.data = *d;
                }
                track.clips.push_back(std::move(clip));
            }
        }
        std::stable_sort(track.clips.begin(), track.clips.end(),
                         [](const TimelineClip& a, const TimelineClip& b) { return a.start < b.start; });
        asset.tracks.push_back(std::move(track));
    }
    return asset;
}

std::optional<TimelineAsset> TimelineAsset::Load(const std::string& contentDir, const std::string& key) {
    std::string path = contentDir + "/timelines/" + key + ".json";
    std::string text, error;
    if (!content::ReadContentText(path, text, error)) {
        Log::Error("Timeline not found: " + error);
        return std::nullopt;
    }
    try {
        auto asset = FromJson(nlohmann::json::parse(text));
        if (asset.key.empty()) asset.key = key;
        return asset;
    } catch (const std::exception& e) {
        Log::Error("Timeline " + key + " cannot be read: " + e.what());
        return std::nullopt;
    }
}

}  // namespace engine
