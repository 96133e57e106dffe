#pragma once
// The two shared lists through which rubbish reaches the cleaner of a plot group: the plots of
// the group (ListKavlingRubishVar) and the pieces lying on them (SampahListVar). Pieces add and
// remove themselves; nothing else writes the piece list.
#include <algorithm>
#include <vector>

#include "engine/base/Component.h"

class InteractableRubbish;
class Kavling;

class SampahListVar : public engine::Behaviour {
public:
    std::vector<engine::Ref<InteractableRubbish>> Items;

    template <class V>
    void Visit(V&) {}

    void Add(InteractableRubbish* piece) { Items.emplace_back(piece); }
    void Remove(const InteractableRubbish* piece) {
        std::erase_if(Items, [&](const engine::Ref<InteractableRubbish>& r) { return !r || r.get() == piece; });
    }
    int Count() const { return static_cast<int>(Items.size()); }
};

class ListKavlingRubishVar : public engine::Behaviour {
public:
    std::vector<engine::Ref<Kavling>> Kavlings;

    template <class V>
    void Visit(V& v) {
        v("Kavlings", Kavlings);
    }
};
