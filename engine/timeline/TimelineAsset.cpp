/*
 * Reads timelines from JSON, checks them and puts their clips in start order. FromJson takes a
 * parsed document and throws at the first problem it finds; Load finds a file by key, and logs and
 * returns nothing when the file is missing or its definition cannot be read. Both finish with
 * SortClips, so their callers get ordered clips.
 */
#include "engine/timeline/TimelineAsset.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/content/ContentTypes.h"
#include "engine/content/Definitions.h"
#include "engine/data/Json.h"

namespace engine {

double TimelineAsset::duration() const {
    // An authored length wins even when clips run past it. Without one, clips ending at 3 and 5
    // give 5, and no clips give 0.
    if (authoredDuration) return *authoredDuration;
    double end = 0.0;
    for (const auto& t : tracks)
        for (const auto& c : t.clips) end = std::max(end, c.end());
    return end;
}

bool TimelineAsset::Validate(std::string& error) const {
    // Infinity would pass the comparison alone, hence the finite check. On failure error holds the
    // field's path, such as tracks[0].clips[2].start.
    auto time = [&](double v, const std::string& where) {
        if (std::isfinite(v) && v >= 0.0) return true;
        error = where + ": expected a time of 0 or more";
        return false;
    };
    if (authoredDuration && !time(*authoredDuration, "duration")) return false;
    for (size_t i = 0; i < tracks.size(); ++i) {
        const auto& t = tracks[i];
        const std::string where = "tracks[" + std::to_string(i) + "]";
        if (t.kind.empty()) {
            error = where + ".kind: missing";
            return false;
        }
        for (size_t k = 0; k < t.clips.size(); ++k) {
            const auto& c = t.clips[k];
            const std::string cw = where + ".clips[" + std::to_string(k) + "]";
            if (!time(c.start, cw + ".start") || !time(c.duration, cw + ".duration") ||
                !time(c.easeIn, cw + ".easeIn") || !time(c.easeOut, cw + ".easeOut"))
                return false;
            if (!c.data.is_object()) {
                error = cw + ".data: expected an object";
                return false;
            }
        }
    }
    return true;
}

void TimelineAsset::SortClips() {
    for (auto& t : tracks)
        std::stable_sort(t.clips.begin(), t.clips.end(),
                         [](const TimelineClip& a, const TimelineClip& b) { return a.start < b.start; });
}

TimelineAsset TimelineAsset::FromJson(const nlohmann::json& doc) {
    if (!doc.is_object()) throw std::runtime_error("timeline: expected an object");
    TimelineAsset asset;
    // Visit does not cover key, so it is named here as an extra root member and read by hand
    // below.
    static constexpr std::string_view kRootKeys[] = {"key"};
    if (auto status = data::FromContentJsonValue(doc, asset, kRootKeys); !status)
        throw std::runtime_error("timeline." + status.ToString());
    if (auto k = doc.find("key"); k != doc.end()) {
        if (!k->is_string()) throw std::runtime_error("timeline.key: expected a text");
        asset.key = k->get<std::string>();
    }
    // Checked before sorting, so the clip indexes in a message match the authored order.
    if (std::string error; !asset.Validate(error)) throw std::runtime_error("timeline." + error);
    asset.SortClips();
    return asset;
}

std::optional<TimelineAsset> TimelineAsset::Load(const std::string& contentDir, const std::string& key) {
    const auto file = std::filesystem::path(contentDir) / kContentPath / (key + ".json");
    if (!std::filesystem::exists(file)) {
        Log::Error("Timeline not found: " + file.string());
        return std::nullopt;
    }
    content::Definitions<TimelineAsset> one;
    std::string error;
    // The file has to yield exactly one timeline; none or several counts as a failed read.
    if (!one.Load(file, error) || one.size() != 1) {
        Log::Error("Timeline " + key + " cannot be read: " + error);
        return std::nullopt;
    }
    // Copied out because the definitions object is local to this call.
    TimelineAsset asset = one.Entries()[0]->value;
    asset.key = one.Entries()[0]->key;
    asset.SortClips();
    return asset;
}

}  // namespace engine

GRIYA_DEFINITIONS(engine::TimelineAsset);
