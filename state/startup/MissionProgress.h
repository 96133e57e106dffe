#pragma once
// Mission progress from what the storage holds, for missions tagged "PlayerHasTag_<tag>[_N]"
// or "PlayerHas_<item key>[_N]": with a count N the storage must hold at least N items of
// that tag or key, without one any. Each detection that holds adds 1 to the progress (saved
// with the next save of MissionData).
#include <functional>
#include <string>

namespace Solvane::Data {
struct MissionDataInfo;
}

namespace griya::state {

// What the storage answers; the storage fills these when it is made.
struct StorageQueries {
    std::function<int(const std::string& tag)> GetItemCountTag;
    std::function<bool(const std::string& tag)> HasItemTag;
    std::function<int(const std::string& key)> GetItemCountID;
    std::function<bool(const std::string& key)> HasItemID;
    static StorageQueries& Current();
};

struct PlayerHasTag {
    bool byTag = false;
    std::string subject;
    bool hasCount = false;
    int count = 0;
};
// False for a tag that is neither form.
bool ParsePlayerHasTag(const std::string& tag, PlayerHasTag& out);

void CountStorageProgress(Solvane::Data::MissionDataInfo& mission);

}  // namespace griya::state
