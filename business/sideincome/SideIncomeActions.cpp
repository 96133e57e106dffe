/*
 * Guards the placing of the held item: Query reads the holder's state, and Execute calls the
 * holder without a null test, so an allowed Query must come first.
 */
#include "business/sideincome/SideIncomeActions.h"

#include "core/core/Instance.h"
#include "state/actions/Actions.h"
#include "state/items/SideIncomeItem.h"
#include "world/probe/PlayerItemHolder.h"

using griya::state::ActionQuery;
using griya::state::Refusal;

ActionQuery PlaceSideIncomeObject::Query() const {
    const PlayerItemHolder* holder = Instance::Find<PlayerItemHolder>();
    if (!holder || !holder->currentItemDataHeld || !holder->placementPreview)
        return ActionQuery::Refuse(Refusal::Unavailable, std::string("nothing is held to place"));
    // A request made for one item is refused if another is held by the time it is checked.
    if (holder->currentItemDataHeld->Key != Key)
        return ActionQuery::Refuse(Refusal::Unavailable, "the held item is " + holder->currentItemDataHeld->Key);
    if (!holder->placementPreview->isValid)
        return ActionQuery::Refuse(Refusal::Unavailable, std::string("the spot is not free"));
    return ActionQuery::Allowed();
}

void PlaceSideIncomeObject::Execute() { Instance::Find<PlayerItemHolder>()->TryPlaceItem(); }

GRIYA_ACTION(PlaceSideIncomeObject);
