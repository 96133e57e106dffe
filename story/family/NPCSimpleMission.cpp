/*
 * Decides whether a mission's progress condition holds, by splitting it into terms and testing
 * them against the storage, the wallet or the events reported so far.
 */
#include "story/family/NPCSimpleMission.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "state/currency/Money.h"
#include "state/storage/Inventory.h"
#include "story/family/SimpleMissionText.h"

using namespace griya::story::family;

std::vector<std::string> NPCSimpleMission::splitEvents() const { return SplitTerms(ProgressEvent); }

// Stops at the first term that fails, so later terms are neither tested nor logged. If the split
// yields no terms, the condition holds.
bool NPCSimpleMission::EventPresented(const std::vector<std::string>& registered) const {
    const Inventory* storage = Inventory::Main();
    for (const std::string& text : splitEvents()) {
        const SimpleTerm term = ParseSimpleTerm(text);
        bool holds = false;
        switch (term.kind) {
            // Without a storage the term fails even if it asks for 0; with one, a count equal to
            // atLeast is enough.
            case SimpleTermKind::Tag: holds = storage && storage->GetItemCountTag(term.subject) >= term.atLeast; break;
            case SimpleTermKind::Item: holds = storage && storage->GetItemCountID(term.subject) >= term.atLeast; break;
            case SimpleTermKind::Money:
                if (!term.error.empty()) engine::Log::Error("Mission " + Mission + ": " + term.error);
                else holds = Money::HasMain() && Money::Main() >= term.atLeast;
                break;
            case SimpleTermKind::Event:
                holds = std::find(registered.begin(), registered.end(), term.subject) != registered.end();
                break;
        }
        if (!holds) return false;
    }
    return true;
}
