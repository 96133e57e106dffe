/*
 * Gathers the game objects of a range of children and destroys them; the two shorter overloads
 * only supply the missing bounds.
 */
#include "core/core/SolvaneTransformExtension.h"

#include <algorithm>
#include <vector>

#include "engine/base/Frame.h"
#include "engine/base/Transform.h"

void SolvaneTransformExtension::ClearChild(engine::Transform& transform) {
    ClearChild(transform, 0, transform.childCount());
}

void SolvaneTransformExtension::ClearChild(engine::Transform& transform, int startIdx) {
    ClearChild(transform, startIdx, transform.childCount());
}

void SolvaneTransformExtension::ClearChild(engine::Transform& transform, int startIdx, int endIdx) {
    const int count = transform.childCount();
    // With 5 children, a range of 3 to 9 becomes 3 to 5 and takes children 3 and 4; a start at or
    // past the end takes none.
    startIdx = std::max(startIdx, 0);
    endIdx = std::min(endIdx, count);
    std::vector<engine::GameObject*> doomed;
    for (int i = startIdx; i < endIdx; ++i) doomed.push_back(&transform.GetChild(i)->gameObject());
    for (auto* o : doomed) engine::Destroy(o);
}
