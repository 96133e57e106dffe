/*
 * Relays the item holder's start and finish events to the area's own events, and uses those same
 * events to show and hide the outline.
 */
#include "business/sideincome/PlaceItemArea.h"

#include "core/core/Instance.h"
#include "engine/base/GameObject.h"
#include "engine/content/ComponentRegistry.h"
#include "world/probe/PlayerItemHolder.h"

GRIYA_COMPONENT(PlaceItemArea);

void PlaceItemArea::Start() {
    Player = Instance::Find<PlayerItemHolder>();
    if (Outline) {
        OnStartPlacing.Add(this, [this] {
            if (Outline) Outline->SetActive(true);
        });
        OnFinishPlacing.Add(this, [this] {
            if (Outline) Outline->SetActive(false);
        });
        Outline->SetActive(false);
    }
    // Raised before the test for a holder, so its listeners run even in a scene without one.
    OnStartInitialize.Invoke();
    if (!Player) return;
    start_ = Player->OnStartPlacing.Add(this, [this] { OnStartPlacing.Invoke(); });
    finish_ = Player->OnFinishPlacing.Add(this, [this] { OnFinishPlacing.Invoke(); });
}

void PlaceItemArea::OnDestroy() {
    // Without a holder, Start registered nothing on it.
    if (!Player) return;
    Player->OnStartPlacing.Remove(start_);
    Player->OnFinishPlacing.Remove(finish_);
}
