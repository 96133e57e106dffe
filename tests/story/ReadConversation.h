#pragma once
// Reads the conversation on screen to its end as a player would: each page skipped, and the
// choices `picks` clicked in order as they are offered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/core/Instance.h"
#include "core/dialogue/DialogueManager.h"
#include "tests/support/Harness.h"
#include "tests/support/UiDriver.h"

namespace griya::test {

inline ::testing::AssertionResult ReadConversation(Harness& h, const std::vector<int>& picks = {}) {
    const std::string options = "Canvas/Dialogue/Panel/Options/Option";
    auto* dm = Instance::Get<Solvane::Gameplay::Dialogue::DialogueManager>();
    size_t next = 0;
    for (int frame = 0; frame < 20000; ++frame) {
        h.Step();
        if (!dm->HasConversation()) return ::testing::AssertionSuccess();
        if (next < picks.size() && engine::ui::IsShownPath(options + std::to_string(picks[next]))) {
            if (!engine::ui::ClickPath(options + std::to_string(picks[next])))
                return ::testing::AssertionFailure() << "choice " << picks[next] << " cannot be clicked";
            ++next;
            continue;
        }
        dm->DoSkip();
    }
    return ::testing::AssertionFailure() << "the conversation does not end";
}

}  // namespace griya::test
