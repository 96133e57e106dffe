#pragma once
// The one shared random generator. A whole number drawn between a and b never gives b; a
// real number drawn between a and b can give either end. Tests seed it for repeatable runs.
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float Value();  // 0..1, both ends possible
    static glm::vec2 InsideUnitCircle();
    static glm::vec3 InsideUnitSphere();
    static glm::vec3 OnUnitSphere();
    static uint64_t NextU64();
};

}  // namespace engine
