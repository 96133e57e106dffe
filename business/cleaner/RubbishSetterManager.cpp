/*
 * Assigns each group's plots as a whole list, so enabling again replaces them instead of adding
 * duplicates, and empties the work lists on enabling and disabling; each missing reference is
 * skipped by itself.
 */
#include "business/cleaner/RubbishSetterManager.h"

#include "engine/content/ComponentRegistry.h"
#include "site/kavling/Kavling.h"
#include "site/rubbish/InteractableRubbish.h"
#include "site/rubbish/RubbishWorkLists.h"

GRIYA_COMPONENT(RubbishSetterManager);

void RubbishSetterManager::ClearWorkLists() {
    if (sampahListABC) sampahListABC->Items.clear();
    if (sampahListDEF) sampahListDEF->Items.clear();
}

void RubbishSetterManager::OnEnable() {
    if (listKavlingRubishVarABC) listKavlingRubishVarABC->Kavlings = listJangkauanKavlingABC;
    if (listKavlingRubishVarDEF) listKavlingRubishVarDEF->Kavlings = listJangkauanKavlingDEF;
    ClearWorkLists();
}

void RubbishSetterManager::OnDisable() { ClearWorkLists(); }

