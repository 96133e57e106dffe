#include "business/keeper/KeeperActions.h"

#include <string>

#include "business/keeper/HiredKeeper.h"
#include "business/sitelink/SiteBusinessLink.h"
#include "engine/base/Runtime.h"
#include "state/actions/Actions.h"

using griya::state::ActionQuery;
using griya::state::Refusal;

namespace {
HiredKeeper* KeeperOf(HiredKeeper* given, bool stall, int index) {
    if (given) return given;
    auto* link = engine::Runtime::Current().FindObjectOfType<SiteBusinessLink>(true);
    return link ? link->Keeper(stall, index) : nullptr;
}
}  // namespace

ActionQuery HireKeeper::Query() const {
    HiredKeeper* k = KeeperOf(keeper, Stall, Index);
    if (!k)
        return ActionQuery::Refuse(
            Refusal::Unavailable,
            std::string(Stall ? "no stall keeper " : "no counter keeper ") + std::to_string(Index));
    // Only a keeper waiting at his exit point is offered the contract; once hired he has left
    // that state, so a repeated hire cannot charge twice.
    if (!k->IsGoingHome()) return ActionQuery::Refuse(Refusal::Unavailable, std::string("the keeper is at work"));
    return griya::state::CanPayMoney(k->ContractPrice);
}

void HireKeeper::Execute() {
    HiredKeeper* k = KeeperOf(keeper, Stall, Index);
    griya::state::PayMoney(k->ContractPrice);
    k->StartNewContract();
    k->AfterHire();
}

GRIYA_ACTION(HireKeeper);
