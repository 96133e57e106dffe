#pragma once
// Frame clock. Scaled values follow timeScale (0 stops game time); unscaled ones do not.
// The frame loop (Frame.h) is the only writer. Running totals are double: a float total
// drifts after hours of play and stops growing altogether past 2^19 s, where one frame's
// delta is less than half its last bit. A frame's own deltas stay float.
namespace engine {

struct Time {
    static inline float deltaTime = 0.0f;          // scaled seconds of this frame
    static inline float unscaledDeltaTime = 0.0f;  // real seconds of this frame
    static inline double time = 0.0;               // scaled seconds since start
    static inline double unscaledTime = 0.0;
    static inline float fixedDeltaTime = 0.02f;    // game seconds per physics step
    static inline double fixedTime = 0.0;
    static inline float timeScale = 1.0f;
    static inline float maximumDeltaTime = 1.0f / 3.0f;  // longest frame the fixed steps catch up on
    static inline double realtimeSinceStartup = 0.0;
    static inline int frameCount = 0;
    static inline bool inFixedTimeStep = false;

    static void Reset() {
        deltaTime = unscaledDeltaTime = 0.0f;
        time = unscaledTime = fixedTime = 0.0;
        fixedDeltaTime = 0.02f;
        timeScale = 1.0f;
        maximumDeltaTime = 1.0f / 3.0f;
        realtimeSinceStartup = 0.0;
        frameCount = 0;
        inFixedTimeStep = false;
    }
};

}  // namespace engine
