// The executable's command line: every flag has one parser, and a run mode that cannot do
// what was asked is refused before anything starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

using griya::app::CommandLine;
using griya::app::ParseCommandLine;
using griya::app::UsageText;

// Runs each row through the parser with its own display setting. A refusal is matched by a
// fragment of its message, so wording around it may change, while an accepted row must leave the
// error completely empty.
TEST(CommandLine, RefusesWhatTheRunCannotDo) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        // Passed as the parser's second argument: the same --frames 0 is refused without a display
        // and accepted with one, because a window can be closed by hand.
        bool display;
        const char* errorPart;  // null: accepted
    } cases[] = {
        {"headless --frames 0 would never end", {"--headless", "--frames", "0"}, true, "at least 1 frame"},
        {"no display means headless, so 0 is refused too", {"--frames", "0"}, false, "at least 1 frame"},
        {"a window may run until it is closed", {"--frames", "0"}, true, nullptr},
        {"a screenshot needs a display", {"--screenshot", "/tmp/x.png"}, false, "needs a display"},
        {"a screenshot is not headless", {"--headless", "--screenshot", "/tmp/x.png"}, true, "--headless"},
        {"empty content folder", {"--content", ""}, true, "--content needs a folder"},
        {"empty data folder", {"--data", ""}, true, "--data needs a folder"},
        {"empty scene", {"--scene", ""}, true, "--scene needs"},
        {"a flag is not a value", {"--content", "--headless"}, true, "--content needs a folder"},
        {"missing value", {"--frames"}, true, "--frames"},
        {"negative frames", {"--frames", "-3"}, true, "--frames"},
        {"bad size", {"--size", "10x10"}, true, "--size"},
        {"bad fixed delta", {"--fixed-delta", "2"}, true, "--fixed-delta"},
        {"unknown flag", {"--fast"}, true, "unknown option"},
        {"headless with a limit", {"--headless", "--frames", "5"}, true, nullptr},
        {"co-op mode neither relay nor local", {"--coop-mode", "lan"}, true, "--coop-mode"},
        {"co-op port 0", {"--coop-port", "0"}, true, "--coop-port"},
        {"co-op port past 65535", {"--coop-port", "70000"}, true, "--coop-port"},
        {"empty co-op address", {"--coop-address", ""}, true, "--coop-address"},
        {"a relay room", {"--coop-mode", "relay", "--coop-address", "10.0.0.2", "--coop-port", "7780"}, true, nullptr},
    };
    for (const auto& c : cases) {
        // Adds the row's description to a failure, since all rows share the same two checks.
        SCOPED_TRACE(c.what);
        CommandLine r = ParseCommandLine(c.args, c.display);
        if (c.errorPart) EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
        else EXPECT_EQ(r.error, "");
    }
}

// Parses a mixed set of flags in one go and checks that each lands in its own part of the result:
// options for the game, window for the display run.
TEST(CommandLine, GameAndWindowFlagsMeetInOneResult) {
    CommandLine r = ParseCommandLine({"--seed", "7", "--screenshot", "out.png", "--size", "800x600", "--no-vsync",
                                      "--mouse-as-touch", "--scene", "Core", "--mute", "--fixed-delta", "0.02"},
                                     true);
    // An assert, not an expect: the values below are dereferenced and might be unset after a parse
    // error.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.windowed);
    EXPECT_EQ(*r.options.seed, 7u);
    EXPECT_EQ(*r.options.scene, "Core");
    EXPECT_EQ(r.window.screenshotPath, "out.png");
    EXPECT_EQ(r.window.frames, 1) << "a screenshot without a frame count renders one frame";
    EXPECT_EQ(r.window.window.width, 800);
    // The flags --no-vsync and --mute are stored inverted, as vsync and audio being false.
    EXPECT_FALSE(r.window.window.vsync);
    EXPECT_TRUE(r.window.mouseAsTouch);
    EXPECT_FALSE(r.window.audio);
    EXPECT_FLOAT_EQ(r.window.fixedDeltaTime, 0.02f);

    // The same frame count reaches both modes.
    EXPECT_EQ(ParseCommandLine({"--frames", "12"}, true).window.frames, 12);
    // No display, so the same arguments give a headless run, and the count is read from options
    // instead of window.
    CommandLine headless = ParseCommandLine({"--frames", "12"}, false);
    EXPECT_FALSE(headless.windowed);
    EXPECT_EQ(*headless.options.frames, 12);
}

TEST(CommandLine, HelpListsEveryFlagOnce) {
    const std::string help = UsageText();
    for (const char* flag : {"--headless", "--frames", "--seconds", "--data", "--seed", "--dev", "--scene", "--content",
                             "--version", "--help", "--screenshot", "--size", "--fullscreen", "--no-vsync",
                             "--fixed-delta", "--mouse-as-touch", "--mute"}) {
        // Matches the start of a help entry: newline, two spaces, flag, space. The trailing space
        // stops a longer flag with the same beginning from matching, and a mention inside another
        // entry's text does not count.
        const std::string line = std::string("\n  ") + flag + " ";
        size_t first = help.find(line);
        ASSERT_NE(first, std::string::npos) << flag;
        EXPECT_EQ(help.find(line, first + 1), std::string::npos) << flag << " listed twice";
    }
    // The co-op flags are only checked for presence, not for being listed once.
    for (const char* flag : {"--coop-mode", "--coop-address", "--coop-port"})
        EXPECT_NE(help.find(std::string("\n  ") + flag + " "), std::string::npos) << flag;
}
