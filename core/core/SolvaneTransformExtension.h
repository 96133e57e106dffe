#pragma once
// Emptying a transform of its child objects. Indexes refer to the children as they stand at
// the call. Destruction takes effect after the current frame's update steps: until then the
// children still count and can be found, so code that empties a list and fills it again in
// the same frame sees both the old and the new children.
namespace engine {
class Transform;
}

class SolvaneTransformExtension {
public:
    static void ClearChild(engine::Transform& transform);
    // The children from startIdx to the last.
    static void ClearChild(engine::Transform& transform, int startIdx);
    // The children with startIdx <= index < endIdx (clamped to the children there are).
    static void ClearChild(engine::Transform& transform, int startIdx, int endIdx);
};
