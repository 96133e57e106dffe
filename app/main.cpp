// griya: the game. Placeholder entry until the runner lands.
#include "engine/base/Frame.h"

int main() {
    engine::Runtime runtime;
    runtime.StepFrames(1, 1.0f / 60.0f);
    return 0;
}
