#pragma once
// Scene 0 and the gameplay scene built in code, for tests of the start-up path that run
// without the content loader, and the "play" of the crash test.
#include <string>

namespace engine {
class Runtime;
}

namespace griya::test {

// The start-up configuration of the game over the data folder (phone path).
bool StartPlayRun(const std::string& dataDir, std::string* error);
void EndPlayRun();
// Build list "Boot", "Game"; scene 0 has the bootstrap (GameInit + GooglePlayData) and the
// splash; the gameplay scene has GameInit2. Loads scene 0.
void LoadPlayScenes(engine::Runtime& runtime);
bool RunUntilLoaded(engine::Runtime& runtime, int maxFrames);
// Every record set from step k, each saved.
void PlayStep(int k);
// Prints "CHECK <key> <k>" for each record; returns the highest k seen.
int PrintCheck();
// The step a record holds: 0 for a new save, -1 when its fields disagree.
int StepOf(const std::string& key);

}  // namespace griya::test
