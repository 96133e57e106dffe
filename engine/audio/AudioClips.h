#pragma once
// The clip table of a run: clips by key, loaded from content/audio/*.json the first time the
// table is used (unless clips were added before). A file holds
//   { "clips": [ { "key": "Notif_Normal", "synth": [ ...segments, see ClipSynth.h... ] },
//                { "key": "Ambience", "length": 4.0 } ] }
// a clip being either synthesized or a silent placeholder of a length. A bad entry (a
// misspelt member too) is logged as an error naming its file and key and left out, so the
// other clips still play; a key listed twice keeps the first clip.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Frame.h"

namespace engine::audio {

class AudioClips : public RuntimeService {
public:
    // The table of the current runtime, loaded from the content root on first use.
    static AudioClips& Current();

    // Loads every *.json of the folder (sorted by name); false when anything failed.
    bool LoadDirectory(const std::filesystem::path& folder);
    bool LoadFile(const std::filesystem::path& file);
    // Adds a clip; false (and the clip not added) when the key is taken or empty.
    bool Add(AudioClip clip);

    const AudioClip* Find(std::string_view key) const;
    std::vector<std::string> Keys() const;
    size_t size() const { return clips_.size(); }

private:
    void EnsureLoaded();
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
    bool loaded_ = false;
};

}  // namespace engine::audio
