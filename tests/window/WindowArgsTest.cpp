#include <gtest/gtest.h>

#include "engine/window/WindowApp.h"

using namespace engine;

TEST(WindowArgs, TakesItsFlagsAndLeavesTheRestInOrder) {
    std::vector<std::string> args = {"--seed", "7", "--screenshot", "out.png", "--frames", "12", "--size",
                                     "800x600", "--no-vsync", "--mouse-as-touch", "--scene", "Core", "--mute"};
    WindowOptions o;
    std::string error;
    ASSERT_TRUE(ParseWindowArgs(args, o, &error)) << error;
    EXPECT_EQ(args, (std::vector<std::string>{"--seed", "7", "--scene", "Core"}));
    EXPECT_EQ(o.screenshotPath, "out.png");
    EXPECT_EQ(o.frames, 12);
    EXPECT_EQ(o.window.width, 800);
    EXPECT_EQ(o.window.height, 600);
    EXPECT_FALSE(o.window.vsync);
    EXPECT_TRUE(o.mouseAsTouch);
    EXPECT_FALSE(o.audio);

    // A screenshot without a frame count renders one frame.
    std::vector<std::string> shot = {"--screenshot", "a.png"};
    WindowOptions one;
    ASSERT_TRUE(ParseWindowArgs(shot, one, &error));
    EXPECT_EQ(one.frames, 1);
}

TEST(WindowArgs, BadValuesAreRefusedWithAMessage) {
    const std::vector<std::vector<std::string>> bad = {
        {"--screenshot"},          {"--screenshot", "--frames"}, {"--frames"},          {"--frames", "ten"},
        {"--frames", "-1"},        {"--size", "800"},            {"--size", "0x600"},   {"--size", "80000x600"},
        {"--size", "axb"},         {"--fixed-delta", "0"},       {"--fixed-delta", "x"}, {"--fixed-delta", "5"},
    };
    for (auto args : bad) {
        WindowOptions o;
        std::string error;
        EXPECT_FALSE(ParseWindowArgs(args, o, &error)) << args[0] << (args.size() > 1 ? " " + args[1] : "");
        EXPECT_FALSE(error.empty());
    }
}
