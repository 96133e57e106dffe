#pragma once
// Mission progress from what the storage holds, for missions tagged "PlayerHasTag_<tag>[_N]"
// or "PlayerHas_<item key>[_N]": with a count N the storage must hold at least N items of
// that tag or key, without one any. Each detection that holds adds 1 to the progress (saved
// with the next save of MissionData). Nothing happens while no storage is registered.
#include <string>

namespace Solvane::Data {
struct MissionDataInfo;
}

namespace griya::state {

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
