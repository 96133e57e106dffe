/*
 * Fills and serves the table of sounds by key. Current triggers a one-time load of the default
 * folder; LoadDirectory passes each file to LoadFile, which checks entries one by one, renders or
 * sizes each clip and hands it to Add. The flag loaded_ is set by every way of filling the table,
 * so explicit loading beforehand suppresses the default folder.
 */
#include "engine/audio/AudioClips.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/audio/ClipSynth.h"
#include "engine/base/Log.h"
#include "engine/content/ContentFile.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/ContentTypes.h"

namespace engine::audio {

namespace {

std::filesystem::path DefaultFolder() { return content::ContentPath("audio"); }

}  // namespace

AudioClips& AudioClips::Current() {
    auto& c = Runtime::Current().Get<AudioClips>();
    c.EnsureLoaded();
    return c;
}

void AudioClips::EnsureLoaded() {
    if (loaded_) return;
    // Set before loading, so a failed load is not repeated on each call to Current. A missing
    // folder is no error and leaves the table empty.
    loaded_ = true;
    std::filesystem::path folder = DefaultFolder();
    if (std::filesystem::is_directory(folder)) LoadDirectory(folder);
}

bool AudioClips::LoadDirectory(const std::filesystem::path& folder) {
    loaded_ = true;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // With an error code the iterator does not throw when the folder cannot be opened; it starts
    // at the end, the loop is skipped and ec is reported below.
    for (auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    if (ec) {
        Log::Error("Audio: cannot read the clip folder " + folder.string());
        return false;
    }
    // Directory order is unspecified. Sorting makes it predictable which file's clip wins when two
    // files share a key.
    std::sort(files.begin(), files.end());
    bool ok = true;
    // LoadFile stands left of && so that it still runs after an earlier file has failed.
    for (auto& f : files) ok = LoadFile(f) && ok;
    return ok;
}

bool AudioClips::LoadFile(const std::filesystem::path& file) {
    loaded_ = true;
    std::string text, readError;
    if (!content::ReadContentText(file, text, readError)) {
        Log::Error("Audio: " + readError);
        return false;
    }
    // Exceptions are turned off here, so malformed text yields a discarded value that the next
    // test catches.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("clips") || !doc["clips"].is_array()) {
        Log::Error("Audio: " + file.string() + " is not a clip table ({\"clips\": [...]})");
        return false;
    }
    bool ok = true;
    for (auto& entry : doc["clips"]) {
        std::string key = entry.is_object() && entry.contains("key") && entry["key"].is_string()
                              ? entry["key"].get<std::string>()
                              : std::string();
        // Records the fault and makes the whole call return false; the continue after each use
        // skips only that entry.
        auto fail = [&](const std::string& why) {
            Log::Error("Audio: " + file.string() + ": clip '" + key + "': " + why);
            ok = false;
        };
        if (key.empty()) {
            fail("no key");
            continue;
        }
        std::string unknown;
        // Stops at the first unknown member. Names starting with an underscore pass, which leaves
        // room for notes in the file.
        for (auto it = entry.begin(); it != entry.end() && unknown.empty(); ++it)
            if (it.key() != "key" && it.key() != "synth" && it.key() != "length" && !it.key().starts_with('_'))
                unknown = it.key();
        if (!unknown.empty()) {
            fail("unknown field '" + unknown + "'");
            continue;
        }
        AudioClip clip;
        clip.key = key;
        // When both are given, "synth" wins and "length" is ignored. The length then follows from
        // the rendered samples: 11025 samples at 22050 per second give 0.5 seconds.
        if (entry.contains("synth")) {
            std::vector<SynthSegment> segments;
            std::string error;
            if (!ClipSynth::Parse(entry["synth"], segments, error)) {
                fail(error);
                continue;
            }
            clip.samples = ClipSynth::Render(segments, clip.sampleRate);
            clip.length = static_cast<float>(clip.samples.size()) / static_cast<float>(clip.sampleRate);
        } else if (entry.contains("length") && entry["length"].is_number() && entry["length"].get<float>() >= 0.0f) {
            clip.length = entry["length"].get<float>();
        } else {
            fail("needs \"synth\" or a \"length\" of 0 or more");
            continue;
        }
        // Add would refuse a duplicate too, but silently, so it is checked here to get it logged.
        // Clips from files loaded earlier count as well.
        if (Find(key)) {
            fail("listed twice; the first one is kept");
            continue;
        }
        Add(std::move(clip));
    }
    return ok;
}

bool AudioClips::Add(AudioClip clip) {
    loaded_ = true;
    if (clip.key.empty() || clips_.count(clip.key)) return false;
    // The key is copied first because the clip, with its own key inside, is moved from in the same
    // call.
    std::string key = clip.key;
    clips_.emplace(std::move(key), std::make_unique<AudioClip>(std::move(clip)));
    return true;
}

// The map's std::less<> lets a string_view be looked up without building a string. Each clip sits
// in its own allocation and is not replaced, so the pointer stays valid as the table grows, for as
// long as the table lives.
const AudioClip* AudioClips::Find(std::string_view key) const {
    auto it = clips_.find(key);
    return it == clips_.end() ? nullptr : it->second.get();
}

std::vector<std::string> AudioClips::Keys() const {
    std::vector<std::string> out;
    for (auto& [k, v] : clips_) out.push_back(k);
    return out;
}

}  // namespace engine::audio

namespace {

// Every clip table is read through the table's own reader (the content test); its faults
// are logged, and the test fails on logged errors too.
bool CheckClips(const std::filesystem::path& file, std::string& error) {
    // A fresh table per file, apart from the running one, so duplicates are noticed only within
    // the file being checked.
    engine::audio::AudioClips clips;
    if (clips.LoadFile(file)) return true;
    error = engine::content::DisplayPath(file) + ": not a valid clip table (see the log)";
    return false;
}

}  // namespace

GRIYA_CONTENT_TYPE("audio", "AudioClip", CheckClips);
