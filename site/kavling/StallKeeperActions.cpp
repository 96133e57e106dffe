/*
 * Puts the hiring of a stall keeper behind a query that changes nothing and an execute step that
 * hands the work to KavlingManager.
 */
#include "site/kavling/StallKeeperActions.h"

#include <string>

#include "site/kavling/KavlingManager.h"
#include "state/actions/Actions.h"

using griya::state::ActionQuery;
using griya::state::Refusal;

ActionQuery UnlockStallKeeper::Query() const {
    KavlingManager* manager = KavlingManager::Main();
    if (!manager || !manager->Data || Stall < 0 || Stall >= static_cast<int>(manager->Data->Warung.size()))
        return ActionQuery::Refuse(Refusal::Unavailable, "no stall record " + std::to_string(Stall));
    if (manager->Data->Warung[static_cast<size_t>(Stall)].PenjagaWarungUnlocked)
        return ActionQuery::Refuse(Refusal::Unavailable, std::string("the stall keeper is hired already"));
    return ActionQuery::Allowed();
}

// Relies on Query having passed, since Main() is not tested here. Only stall 0 asks for the toast.
void UnlockStallKeeper::Execute() { KavlingManager::Main()->HireWarungKeeper(Stall, Stall == 0); }

GRIYA_ACTION(UnlockStallKeeper);
